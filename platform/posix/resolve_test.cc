// resolve_test.cc -- case-insensitive resolution and the directory cache behind it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Every cache case runs twice: with listings kept current by change notices, and with
// notices off, as where a directory cannot be watched.
class DirectoryCache : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { posix::UseChangeNotices(GetParam()); }
  void TearDown() override { posix::UseChangeNotices(true); }
};

INSTANTIATE_TEST_SUITE_P(Both, DirectoryCache, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Notices" : "TimesOnly"; });

std::vector<std::string> Search(const std::string& dir, std::string_view mask) {
  std::vector<DirEntry> entries;
  EXPECT_TRUE(FindFiles(dir, mask, &entries)) << dir;
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Resolve, PrefersTheExactSpelling) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("file.txt"));
  ASSERT_TRUE(dir.Touch("FILE.TXT"));
  ASSERT_TRUE(dir.Touch("File.Txt"));
  EXPECT_EQ(Resolve(dir / "file.txt"), dir / "file.txt");
  EXPECT_EQ(Resolve(dir / "FILE.TXT"), dir / "FILE.TXT");
  EXPECT_EQ(Resolve(dir / "File.Txt"), dir / "File.Txt");
  std::string other = Resolve(dir / "fILE.tXT");
  EXPECT_TRUE(other == dir / "file.txt" || other == dir / "FILE.TXT" || other == dir / "File.Txt")
      << other;
}

TEST(Resolve, FindsEveryComponentInAnyCase) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Sub"));
  ASSERT_TRUE(dir.Mkdir("Sub/Deeper"));
  ASSERT_TRUE(dir.Touch("Sub/Deeper/data.Bin"));
  EXPECT_EQ(Resolve(dir / "SUB/deeper/DATA.BIN"), dir / "Sub/Deeper/data.Bin");
  EXPECT_EQ(Resolve(dir / "sub//DEEPER/"), dir / "Sub/Deeper/");
  EXPECT_EQ(Resolve(dir / "sub/./deeper/../DEEPER/data.bin"),
            dir / "Sub/./Deeper/../Deeper/data.Bin");
}

TEST(Resolve, KeepsTheSpellingOfWhatDoesNotExist) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Sub"));
  EXPECT_EQ(Resolve(dir / "SUB/NewDir/NEW.TXT"), dir / "Sub/NewDir/NEW.TXT");
  EXPECT_EQ(Resolve(dir / "Missing"), dir / "Missing");
}

TEST(Resolve, ReadsBackslashesAsSeparators) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Sub"));
  ASSERT_TRUE(dir.Touch("Sub/Tic.Tic"));
  EXPECT_EQ(Resolve(dir.path() + "\\SUB\\TIC.TIC"), dir / "Sub/Tic.Tic");
  EXPECT_EQ(NativeSeparators("C:\\FIDO\\IN"), "C:/FIDO/IN");
}

TEST(Resolve, RelativePathsStayRelative) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Inbound"));
  ASSERT_TRUE(dir.Touch("Inbound/a.tic"));
  std::string before = CurrentDirectory();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(Resolve("INBOUND/A.TIC"), "Inbound/a.tic");
  EXPECT_EQ(Resolve("./inbound"), "./Inbound");
  EXPECT_EQ(Resolve(""), "");
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST_P(DirectoryCache, CreatingUsesAnEntryThatDiffersOnlyInCase) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("data.bin", "old"));
  File file;
  ASSERT_TRUE(file.Open(dir / "DATA.BIN", OpenMode::kCreate));
  ASSERT_TRUE(file.Write("new"));
  ASSERT_TRUE(file.Close());
  EXPECT_FALSE(dir.Exists("DATA.BIN"));
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(dir / "data.bin", &contents));
  EXPECT_EQ(contents, "new");
}

TEST_P(DirectoryCache, StaysTrueForChangesThroughTheLayer) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("old.txt"));
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Resolve(dir / "OLD.TXT"), dir / "old.txt");  // the directory is listed now

  ASSERT_TRUE(RemoveFile(dir / "OLD.TXT"));
  EXPECT_EQ(Resolve(dir / "OLD.TXT"), dir / "OLD.TXT");
  File file;
  ASSERT_TRUE(file.Open(dir / "OLD.TXT", OpenMode::kCreateNew));
  ASSERT_TRUE(file.Close());
  EXPECT_TRUE(dir.Exists("OLD.TXT"));
  EXPECT_EQ(Resolve(dir / "old.txt"), dir / "OLD.TXT");

  ASSERT_TRUE(RenameFile(dir / "old.txt", dir / "Renamed.Txt"));
  EXPECT_EQ(Resolve(dir / "RENAMED.TXT"), dir / "Renamed.Txt");
  EXPECT_EQ(Resolve(dir / "OLD.TXT"), dir / "OLD.TXT");
  EXPECT_FALSE(dir.Exists("OLD.TXT"));

  ASSERT_TRUE(MakeDirectory(dir / "NewDir"));
  ASSERT_TRUE(file.Open(dir / "NEWDIR/inner.txt", OpenMode::kCreate));
  ASSERT_TRUE(file.Close());
  EXPECT_TRUE(dir.Exists("NewDir/inner.txt"));
  EXPECT_EQ(Resolve(dir / "newdir/INNER.TXT"), dir / "NewDir/inner.txt");
  ASSERT_TRUE(dir.Touch("NewDir/Behind.txt"));
  EXPECT_EQ(Resolve(dir / "NEWDIR/BEHIND.TXT"), dir / "NewDir/Behind.txt");
}

TEST_P(DirectoryCache, RenamingADirectoryForgetsWhatWasListedBelowIt) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Old"));
  ASSERT_TRUE(dir.Touch("Old/f.txt"));
  ASSERT_EQ(Resolve(dir / "OLD/F.TXT"), dir / "Old/f.txt");
  ASSERT_TRUE(RenameFile(dir / "old", dir / "New"));
  EXPECT_EQ(Resolve(dir / "NEW/F.TXT"), dir / "New/f.txt");
  EXPECT_EQ(Resolve(dir / "OLD/F.TXT"), dir / "OLD/F.TXT");
}

TEST_P(DirectoryCache, RenamingOntoItselfInOtherLettersChangesTheCase) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("file.zip"));
  ASSERT_TRUE(RenameFile(dir / "file.zip", dir / "FILE.ZIP"));
  EXPECT_TRUE(dir.Exists("FILE.ZIP"));
  EXPECT_FALSE(dir.Exists("file.zip"));
  EXPECT_EQ(Resolve(dir / "file.zip"), dir / "FILE.ZIP");
}

TEST_P(DirectoryCache, FindsAFileAddedBehindItsBack) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("first.tic"));
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Resolve(dir / "FIRST.TIC"), dir / "first.tic");
  ASSERT_EQ(Resolve(dir / "LATE.TIC"), dir / "LATE.TIC");  // a miss on a settled listing
  ASSERT_TRUE(dir.Touch("late.tic"));
  EXPECT_EQ(Resolve(dir / "LATE.TIC"), dir / "late.tic");
  EXPECT_TRUE(FileExists(dir / "Late.Tic"));
}

TEST_P(DirectoryCache, RecoversWhenTheSpellingItKnewWasReplacedBehindItsBack) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("file.zip", "old"));
  ASSERT_EQ(Resolve(dir / "FILE.ZIP"), dir / "file.zip");
  ASSERT_EQ(unlink((dir / "file.zip").c_str()), 0);
  ASSERT_TRUE(dir.Touch("File.Zip", "new"));
  DirEntry entry;
  ASSERT_TRUE(Stat(dir / "FILE.ZIP", &entry));
  EXPECT_EQ(entry.name, "File.Zip");
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(dir / "FILE.ZIP", &contents));
  EXPECT_EQ(contents, "new");
  ASSERT_TRUE(dir.Touch("Other.Zip"));
  ASSERT_EQ(Resolve(dir / "OTHER.ZIP"), dir / "Other.Zip");
  ASSERT_EQ(rename((dir / "Other.Zip").c_str(), (dir / "OTHER.zip").c_str()), 0);
  ASSERT_TRUE(RemoveFile(dir / "other.zip"));
  EXPECT_FALSE(dir.Exists("OTHER.zip"));
}

TEST_P(DirectoryCache, FindsAFileAddedBehindItsBackInABusyDirectory) {
  TestDir dir;
  ASSERT_EQ(Resolve(dir / "LATE.TIC"), dir / "LATE.TIC");
  ASSERT_TRUE(dir.Touch("late.tic"));
  EXPECT_EQ(Resolve(dir / "LATE.TIC"), dir / "late.tic");
}

TEST_P(DirectoryCache, NoticesAChangeBehindItsBackBeforeItsOwnChange) {
  TestDir dir;
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Resolve(dir / "A.TXT"), dir / "A.TXT");
  ASSERT_TRUE(dir.Touch("b.txt"));        // behind the back
  ASSERT_TRUE(MakeDirectory(dir / "C"));  // through the layer
  EXPECT_EQ(Resolve(dir / "B.TXT"), dir / "b.txt");
}

// What another program changes (plain system calls here, behind the layer's back) is
// seen at once, in a settled directory as in a busy one.
TEST_P(DirectoryCache, ACaseOnlyRenameOfADirectoryOutsideIsResolvedAgain) {
  for (bool settled : {true, false}) {
    TestDir dir;
    ASSERT_TRUE(dir.Mkdir("InBound"));
    ASSERT_TRUE(dir.Touch("InBound/a.tic"));
    if (settled) {
      ASSERT_TRUE(testing::AgeDirectory(dir.path()));
    }
    ASSERT_EQ(Resolve(dir / "INBOUND/A.TIC"), dir / "InBound/a.tic");
    ASSERT_EQ(rename((dir / "InBound").c_str(), (dir / "inbound").c_str()), 0);
    EXPECT_EQ(Resolve(dir / "INBOUND/A.TIC"), dir / "inbound/a.tic") << settled;
    EXPECT_EQ(Resolve(dir / "INBOUND"), dir / "inbound") << settled;
    EXPECT_TRUE(FileExists(dir / "INBOUND/A.TIC")) << settled;
    EXPECT_EQ(Search(dir / "INBOUND", "*.TIC"), std::vector<std::string>{"a.tic"}) << settled;
  }
}

TEST_P(DirectoryCache, ADirectoryRecreatedOutsideInAnotherCaseGetsNoSecondEntry) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("InBound"));
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Resolve(dir / "INBOUND"), dir / "InBound");
  ASSERT_EQ(rmdir((dir / "InBound").c_str()), 0);
  ASSERT_TRUE(dir.Mkdir("inbound"));
  EXPECT_FALSE(MakeDirectory(dir / "INBOUND"));
  EXPECT_TRUE(DirectoryExists(dir / "INBOUND"));
  File file;
  ASSERT_TRUE(file.Open(dir / "INBOUND/NEW.TIC", OpenMode::kCreateNew));
  ASSERT_TRUE(file.Close());
  EXPECT_TRUE(dir.Exists("inbound/NEW.TIC"));
  EXPECT_EQ(Search(dir.path(), "*"), std::vector<std::string>{"inbound"});
}

TEST_P(DirectoryCache, NamesNoEntryThatWasRemovedOutside) {
  for (bool settled : {true, false}) {
    TestDir dir;
    ASSERT_TRUE(dir.Touch("file.zip"));
    ASSERT_TRUE(dir.Touch("keep.zip"));
    if (settled) {
      ASSERT_TRUE(testing::AgeDirectory(dir.path()));
    }
    ASSERT_EQ(Resolve(dir / "FILE.ZIP"), dir / "file.zip");
    ASSERT_EQ(Search(dir.path(), "*.ZIP"), (std::vector<std::string>{"file.zip", "keep.zip"}));
    ASSERT_EQ(unlink((dir / "file.zip").c_str()), 0);
    EXPECT_EQ(Resolve(dir / "FILE.ZIP"), dir / "FILE.ZIP") << settled;
    EXPECT_FALSE(FileExists(dir / "FILE.ZIP")) << settled;
    EXPECT_EQ(Search(dir.path(), "*.ZIP"), std::vector<std::string>{"keep.zip"}) << settled;
    EXPECT_EQ(Search(dir.path(), "FILE.ZIP"), std::vector<std::string>{}) << settled;
  }
}

TEST_P(DirectoryCache, PrefersTheExactSpellingAddedOutside) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("file.zip", "lower"));
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Resolve(dir / "FILE.ZIP"), dir / "file.zip");
  ASSERT_TRUE(dir.Touch("FILE.ZIP", "upper"));
  EXPECT_EQ(Resolve(dir / "FILE.ZIP"), dir / "FILE.ZIP");
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(dir / "FILE.ZIP", &contents));
  EXPECT_EQ(contents, "upper");
}

TEST_P(DirectoryCache, SearchesSeeWhatChangedOutsideAsAFreshListingWould) {
  for (bool settled : {true, false}) {
    TestDir dir;
    ASSERT_TRUE(dir.Touch("a.tic", "1"));
    ASSERT_TRUE(dir.Touch("b.tic", "1"));
    if (settled) {
      ASSERT_TRUE(testing::AgeDirectory(dir.path()));
    }
    ASSERT_EQ(Search(dir.path(), "*.TIC"), (std::vector<std::string>{"a.tic", "b.tic"}));
    ASSERT_EQ(unlink((dir / "a.tic").c_str()), 0);
    ASSERT_TRUE(dir.Touch("c.TIC"));
    ASSERT_TRUE(dir.Touch(".d.tic"));
    ASSERT_TRUE(dir.Touch("b.tic", "grown"));
    timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "b.tic").c_str(), times, 0), 0);
    std::vector<DirEntry> entries;
    ASSERT_TRUE(FindFiles(dir.path(), "*.tic", &entries));
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u) << settled;
    EXPECT_EQ(entries[0].name, ".d.tic");
    EXPECT_TRUE(entries[0].hidden);
    EXPECT_EQ(entries[1].name, "b.tic");
    EXPECT_EQ(entries[1].size, 5);
    EXPECT_EQ(entries[1].mtime, 1000000000);
    EXPECT_EQ(entries[2].name, "c.TIC");
    EXPECT_EQ(Resolve(dir / "C.TIC"), dir / "c.TIC");
  }
}

TEST_P(DirectoryCache, ADirectoryReplacedOutsideIsListedAfresh) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Sub"));
  ASSERT_TRUE(dir.Touch("Sub/a.txt"));
  ASSERT_TRUE(testing::AgeDirectory(dir / "Sub"));
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Search(dir / "SUB", "*"), std::vector<std::string>{"a.txt"});
  ASSERT_EQ(unlink((dir / "Sub/a.txt").c_str()), 0);
  ASSERT_EQ(rmdir((dir / "Sub").c_str()), 0);
  ASSERT_TRUE(dir.Mkdir("Sub"));
  ASSERT_TRUE(dir.Touch("Sub/b.txt"));
  ASSERT_TRUE(testing::AgeDirectory(dir / "Sub"));
  EXPECT_EQ(Search(dir / "SUB", "*"), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(Resolve(dir / "SUB/A.TXT"), dir / "Sub/A.TXT");
  EXPECT_EQ(Resolve(dir / "SUB/B.TXT"), dir / "Sub/b.txt");
}

std::string TicName(const char* format, int i) {
  char name[32];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

// Past some thousands of names a directory nobody searched keeps no spellings, only which
// names it may hold: every answer stays the one a full listing gives, whatever changes
// through the layer or behind its back.
TEST_P(DirectoryCache, ALargeDirectoryOnlyWrittenIntoResolvesEveryNameAsBefore) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Out"));
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(dir.Touch("Out/" + TicName("T%05d.TIC", i)));
  ASSERT_TRUE(testing::AgeDirectory(dir / "Out"));
  ASSERT_EQ(Resolve(dir / "OUT/FIRST.TIC"), dir / "Out/FIRST.TIC");  // listed now
  for (int i = 3000; i < 6000; ++i) {
    File file;
    ASSERT_TRUE(file.Open(dir / ("OUT/" + TicName("T%05d.TIC", i)), OpenMode::kCreateNew)) << i;
    ASSERT_TRUE(file.Close());
  }
  EXPECT_EQ(Resolve(dir / "out/T00000.TIC"), dir / "Out/T00000.TIC");
  EXPECT_EQ(Resolve(dir / "out/T05999.TIC"), dir / "Out/T05999.TIC");
  EXPECT_EQ(Resolve(dir / "OUT/NEW.TIC"), dir / "Out/NEW.TIC");
  EXPECT_TRUE(FileExists(dir / "OUT/T04000.TIC"));
  ASSERT_TRUE(RemoveFile(dir / "OUT/T04000.TIC"));
  EXPECT_FALSE(FileExists(dir / "OUT/T04000.TIC"));
  File file;
  ASSERT_TRUE(file.Open(dir / "OUT/T04000.TIC", OpenMode::kCreateNew));
  ASSERT_TRUE(file.Close());
  EXPECT_TRUE(FileExists(dir / "OUT/T04000.TIC"));

  ASSERT_EQ(unlink((dir / "Out/T00001.TIC").c_str()), 0);
  EXPECT_FALSE(FileExists(dir / "OUT/T00001.TIC"));
  ASSERT_TRUE(dir.Touch("Out/late.tic"));
  ASSERT_TRUE(file.Open(dir / "OUT/LATE.TIC", OpenMode::kCreate));
  ASSERT_TRUE(file.Close());
  EXPECT_FALSE(dir.Exists("Out/LATE.TIC"));
  EXPECT_EQ(Resolve(dir / "OUT/LATE.TIC"), dir / "Out/late.tic");
  ASSERT_TRUE(file.Open(dir / "out/t05998.tic", OpenMode::kCreate));
  ASSERT_TRUE(file.Close());
  EXPECT_FALSE(dir.Exists("Out/t05998.tic"));
  EXPECT_EQ(Resolve(dir / "out/t05998.tic"), dir / "Out/T05998.TIC");
  EXPECT_EQ(Search(dir / "OUT", "T0000?.TIC"),
            (std::vector<std::string>{"T00000.TIC", "T00002.TIC", "T00003.TIC", "T00004.TIC",
                                      "T00005.TIC", "T00006.TIC", "T00007.TIC", "T00008.TIC",
                                      "T00009.TIC"}));
  EXPECT_EQ(Search(dir / "OUT", "*.TIC").size(), 6000u);  // one gone, late.tic new
}

// A call on a path in the very spelling the cache holds tries it without a look at what
// changed; when that spelling went behind the cache's back and another came, the call
// still reaches the entry in its new spelling and makes no second one.
TEST_P(DirectoryCache, ACallOnAKnownSpellingFindsTheEntryRespelledBehindItsBack) {
  enum class Call { kStat, kRead, kAppend, kCreate, kRemove };
  for (Call call : {Call::kStat, Call::kRead, Call::kAppend, Call::kCreate, Call::kRemove}) {
    SCOPED_TRACE(static_cast<int>(call));
    TestDir dir;
    ASSERT_TRUE(dir.Touch("file.zip", "old"));
    ASSERT_EQ(Resolve(dir / "file.zip"), dir / "file.zip");
    ASSERT_EQ(unlink((dir / "file.zip").c_str()), 0);
    ASSERT_TRUE(dir.Touch("File.Zip", "new"));
    std::string contents;
    File file;
    DirEntry entry;
    switch (call) {
      case Call::kStat:
        ASSERT_TRUE(Stat(dir / "file.zip", &entry));
        EXPECT_EQ(entry.name, "File.Zip");
        break;
      case Call::kRead:
        ASSERT_TRUE(ReadWholeFile(dir / "file.zip", &contents));
        EXPECT_EQ(contents, "new");
        break;
      case Call::kAppend:
      case Call::kCreate:
        ASSERT_TRUE(file.Open(dir / "file.zip",
                              call == Call::kAppend ? OpenMode::kAppend : OpenMode::kCreate));
        ASSERT_TRUE(file.Write("+"));
        ASSERT_TRUE(file.Close());
        ASSERT_TRUE(ReadWholeFile(dir / "File.Zip", &contents));
        EXPECT_EQ(contents, call == Call::kAppend ? "new+" : "+");
        break;
      case Call::kRemove:
        ASSERT_TRUE(RemoveFile(dir / "file.zip"));
        EXPECT_FALSE(dir.Exists("File.Zip"));
        break;
    }
    EXPECT_FALSE(dir.Exists("file.zip"));
  }
}

// A rename looks up two paths and a search a directory and its names: each sees what
// was changed before it began, however many lookups it makes.
TEST_P(DirectoryCache, CallsOfSeveralLookupsSeeWhatChangedBehindTheirBack) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("In"));
  ASSERT_TRUE(dir.Mkdir("Out"));
  ASSERT_TRUE(dir.Touch("In/a.tic"));
  ASSERT_EQ(Search(dir / "IN", "*.TIC"), std::vector<std::string>{"a.tic"});
  ASSERT_EQ(Resolve(dir / "OUT/A.TIC"), dir / "Out/A.TIC");
  ASSERT_TRUE(dir.Touch("Out/a.Tic"));
  ASSERT_TRUE(dir.Touch("In/b.tic"));
  ASSERT_TRUE(RenameFile(dir / "IN/B.TIC", dir / "OUT/A.TIC"));
  EXPECT_TRUE(dir.Exists("Out/a.Tic"));
  EXPECT_FALSE(dir.Exists("Out/A.TIC"));
  EXPECT_EQ(Search(dir / "OUT", "*"), std::vector<std::string>{"a.Tic"});
  ASSERT_TRUE(dir.Touch("In/c.tic"));
  EXPECT_EQ(Search(dir / "IN", "*.TIC"), (std::vector<std::string>{"a.tic", "c.tic"}));
}

// More changes than the system queues notices for between two calls: the directory is
// read again, once.
TEST_P(DirectoryCache, SeesEveryChangeWhenNoticesWereLost) {
  if (!GetParam()) GTEST_SKIP() << "no notices to lose";
  int queued = 16384;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
  if (queued > 100000) GTEST_SKIP() << "the notice queue holds " << queued;
  TestDir dir;
  ASSERT_TRUE(testing::AgeDirectory(dir.path()));
  ASSERT_EQ(Resolve(dir / "FIRST.TIC"), dir / "FIRST.TIC");
  const int count = queued + 100;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.tic", i);
    ASSERT_TRUE(dir.Touch(name));
  }
  EXPECT_EQ(Resolve(dir / "F000000.TIC"), dir / "f000000.tic");
  char last[32];
  std::snprintf(last, sizeof last, "F%06d.TIC", count - 1);
  EXPECT_TRUE(FileExists(dir / last));
  std::vector<DirEntry> entries;
  ASSERT_TRUE(FindFiles(dir.path(), "*.TIC", &entries));
  EXPECT_EQ(entries.size(), static_cast<size_t>(count));
}

}  // namespace
}  // namespace tessera::platform
