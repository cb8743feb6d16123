// file_replace_test.cc -- whole-file copies and replacing a file in one step.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Checks copying and replacing on real files by reading back their contents, names and modes.
// Contents answers a marker text for a file that cannot be read, so that a comparison fails with a
// clear message.
std::string Contents(const std::string& path) {
  std::string contents;
  return ReadWholeFile(path, &contents) ? contents : "<missing>";
}

std::vector<std::string> Names(const TestDir& dir) {
  std::vector<DirEntry> entries;
  FindFiles(dir.path(), "*", &entries);
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(CopyFileContents, CopiesIntoANewOrAnExistingFile) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("a.zip", std::string(100000, 'a')));
  ASSERT_TRUE(dir.Touch("b.zip", "older and longer than nothing"));
  // The source is asked for in other letters than its name on disk, so the copy has to resolve it.
  EXPECT_TRUE(CopyFileContents(dir / "A.ZIP", dir / "copy.zip"));
  EXPECT_TRUE(CopyFileContents(dir / "a.zip", dir / "b.zip"));
  EXPECT_EQ(Contents(dir / "copy.zip"), std::string(100000, 'a'));
  EXPECT_EQ(Contents(dir / "b.zip"), std::string(100000, 'a'));
  EXPECT_FALSE(CopyFileContents(dir / "missing", dir / "other"));
  // A copy whose source cannot be opened must not leave an empty destination behind.
  EXPECT_FALSE(dir.Exists("other"));
}

TEST(ReplaceFileWith, RenamesOnOneFileSystemKeepingTheTargetsMode) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("work"));
  // The two modes differ to show whose survives: the renamed file starts as 0600 and must end with
  // the old target's 0640.
  ASSERT_TRUE(dir.Touch("FILE.ZIP", "old", 0640));
  ASSERT_TRUE(dir.Touch("work/FILE.ZIP", "new contents", 0600));
  EXPECT_TRUE(ReplaceFileWith(dir / "file.zip", dir / "work/FILE.ZIP"));
  EXPECT_EQ(Contents(dir / "FILE.ZIP"), "new contents");
  EXPECT_FALSE(dir.Exists("work/FILE.ZIP"));
  struct stat st;
  ASSERT_EQ(stat((dir / "FILE.ZIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReplaceFileWith, CopiesThroughAHiddenTemporaryAcrossFileSystems) {
  TestDir dir;
  struct stat here, shm;
  // Equal device numbers would mean that a plain rename works, and the copying branch would go
  // untested.
  if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
      here.st_dev == shm.st_dev || access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "needs /dev/shm on another file system";
  }
  std::string source = "/dev/shm/tessera-replace-" + std::to_string(getpid());
  ASSERT_TRUE(dir.Touch("FILE.ZIP", "old"));
  ASSERT_TRUE(CopyFileContents(dir / "FILE.ZIP", source));
  {
    File file;
    // kCreate empties the copy made above, so the source differs from the target's "old".
    ASSERT_TRUE(file.Open(source, OpenMode::kCreate));
    ASSERT_TRUE(file.Write("from elsewhere"));
  }
  EXPECT_TRUE(ReplaceFileWith(dir / "FILE.ZIP", source));
  EXPECT_EQ(Contents(dir / "FILE.ZIP"), "from elsewhere");
  EXPECT_FALSE(FileExists(source));
  // A single name shows that the temporary was renamed rather than left beside the target.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"FILE.ZIP"});
}

TEST(ReplaceFileWith, FailsWithoutTouchingEither) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("new.zip", "new"));
  // The target's directory does not exist, so rename fails with ENOENT, not EXDEV; no copy is
  // tried and the source stays.
  EXPECT_FALSE(ReplaceFileWith(dir / "missing/FILE.ZIP", dir / "new.zip"));
  EXPECT_EQ(Contents(dir / "new.zip"), "new");
  // Here the source does not exist: opening it for the sync fails before anything is done to the
  // target.
  EXPECT_FALSE(ReplaceFileWith(dir / "new.zip", dir / "missing.zip"));
  EXPECT_EQ(Contents(dir / "new.zip"), "new");
}

}  // namespace
}  // namespace tessera::platform
