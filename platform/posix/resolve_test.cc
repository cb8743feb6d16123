// resolve_test.cc -- case-insensitive resolution and the directory cache behind it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Moves a directory's modification time an hour back, so that a listing of it counts as
// settled and only a real change makes the cache look again.
void AgeDirectory(const std::string& dir) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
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
  EXPECT_EQ(Resolve(dir / "sub/./deeper/../DEEPER/data.bin"), dir / "Sub/./Deeper/../Deeper/data.Bin");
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

TEST(DirectoryCache, CreatingUsesAnEntryThatDiffersOnlyInCase) {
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

TEST(DirectoryCache, StaysTrueForChangesThroughTheLayer) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("old.txt"));
  AgeDirectory(dir.path());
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

TEST(DirectoryCache, RenamingADirectoryForgetsWhatWasListedBelowIt) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Old"));
  ASSERT_TRUE(dir.Touch("Old/f.txt"));
  ASSERT_EQ(Resolve(dir / "OLD/F.TXT"), dir / "Old/f.txt");
  ASSERT_TRUE(RenameFile(dir / "old", dir / "New"));
  EXPECT_EQ(Resolve(dir / "NEW/F.TXT"), dir / "New/f.txt");
  EXPECT_EQ(Resolve(dir / "OLD/F.TXT"), dir / "OLD/F.TXT");
}

TEST(DirectoryCache, RenamingOntoItselfInOtherLettersChangesTheCase) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("file.zip"));
  ASSERT_TRUE(RenameFile(dir / "file.zip", dir / "FILE.ZIP"));
  EXPECT_TRUE(dir.Exists("FILE.ZIP"));
  EXPECT_FALSE(dir.Exists("file.zip"));
  EXPECT_EQ(Resolve(dir / "file.zip"), dir / "FILE.ZIP");
}

TEST(DirectoryCache, FindsAFileAddedBehindItsBack) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("first.tic"));
  AgeDirectory(dir.path());
  ASSERT_EQ(Resolve(dir / "FIRST.TIC"), dir / "first.tic");
  ASSERT_EQ(Resolve(dir / "LATE.TIC"), dir / "LATE.TIC");  // a miss on a settled listing
  ASSERT_TRUE(dir.Touch("late.tic"));
  EXPECT_EQ(Resolve(dir / "LATE.TIC"), dir / "late.tic");
  EXPECT_TRUE(FileExists(dir / "Late.Tic"));
}

TEST(DirectoryCache, RecoversWhenTheSpellingItKnewWasReplacedBehindItsBack) {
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

TEST(DirectoryCache, FindsAFileAddedBehindItsBackInABusyDirectory) {
  TestDir dir;
  ASSERT_EQ(Resolve(dir / "LATE.TIC"), dir / "LATE.TIC");
  ASSERT_TRUE(dir.Touch("late.tic"));
  EXPECT_EQ(Resolve(dir / "LATE.TIC"), dir / "late.tic");
}

TEST(DirectoryCache, NoticesAChangeBehindItsBackBeforeItsOwnChange) {
  TestDir dir;
  AgeDirectory(dir.path());
  ASSERT_EQ(Resolve(dir / "A.TXT"), dir / "A.TXT");
  ASSERT_TRUE(dir.Touch("b.txt"));  // behind the back
  ASSERT_TRUE(MakeDirectory(dir / "C"));  // through the layer
  EXPECT_EQ(Resolve(dir / "B.TXT"), dir / "b.txt");
}

}  // namespace
}  // namespace tessera::platform
