// find_files_test.cc -- directory searches and Stat.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Touch("qz1a2b3c.tic", "tic"));
    ASSERT_TRUE(dir_.Touch("FILE.ZIP", "zipdata"));
    ASSERT_TRUE(dir_.Touch("readme"));
    ASSERT_TRUE(dir_.Touch(".hidden"));
    ASSERT_TRUE(dir_.Mkdir("Sub"));
  }
  std::vector<std::string> Find(std::string_view mask) {
    std::vector<DirEntry> entries;
    EXPECT_TRUE(FindFiles(dir_.path(), mask, &entries)) << mask;
    return Names(entries);
  }
  TestDir dir_;
};

TEST_F(FindFilesTest, MatchesMasksWithoutRegardToCase) {
  using V = std::vector<std::string>;
  const V all = {".hidden", "FILE.ZIP", "Sub", "qz1a2b3c.tic", "readme"};
  EXPECT_EQ(Find("*.*"), all);
  EXPECT_EQ(Find("*"), all);
  EXPECT_EQ(Find("*.TIC"), V{"qz1a2b3c.tic"});
  EXPECT_EQ(Find("file.zip"), V{"FILE.ZIP"});
  EXPECT_EQ(Find("README."), V{"readme"});
  EXPECT_EQ(Find("*.arc"), V{});
}

TEST_F(FindFilesTest, ReportsKindSizeHiddenAndTime) {
  ASSERT_TRUE(SetFileTime(dir_ / "file.zip", 1000000000));
  std::vector<DirEntry> entries;
  ASSERT_TRUE(FindFiles(dir_.path(), "*", &entries));
  ASSERT_EQ(entries.size(), 5u);
  for (const DirEntry& entry : entries) {
    EXPECT_EQ(entry.is_directory, entry.name == "Sub") << entry.name;
    EXPECT_EQ(entry.hidden, entry.name == ".hidden") << entry.name;
    if (entry.name == "FILE.ZIP") {
      EXPECT_EQ(entry.size, 7);
      EXPECT_EQ(entry.mtime, 1000000000);
    }
  }
}

TEST_F(FindFilesTest, ResolvesTheDirectoryAndSeesNewFiles) {
  ASSERT_EQ(Find("*.tic").size(), 1u);
  ASSERT_TRUE(dir_.Touch("second.TIC"));
  std::vector<DirEntry> entries;
  ASSERT_TRUE(FindFiles(dir_.path() + "\\SUB\\..", "*.TIC", &entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"qz1a2b3c.tic", "second.TIC"}));
}

TEST_F(FindFilesTest, APlainNameFindsOneEntryAndSeesNewFiles) {
  EXPECT_EQ(Find("FILE.zip"), std::vector<std::string>{"FILE.ZIP"});
  EXPECT_EQ(Find("LATE.TIC"), std::vector<std::string>{});
  ASSERT_TRUE(dir_.Touch("late.tic"));
  EXPECT_EQ(Find("LATE.TIC"), std::vector<std::string>{"late.tic"});
  ASSERT_EQ(unlink((dir_ / "late.tic").c_str()), 0);
  ASSERT_TRUE(dir_.Touch("Late.Tic"));
  EXPECT_EQ(Find("LATE.TIC"), std::vector<std::string>{"Late.Tic"});
  EXPECT_EQ(Find("sub"), std::vector<std::string>{"Sub"});
  EXPECT_EQ(Find("."), std::vector<std::string>{});
  std::vector<DirEntry> entries;
  EXPECT_FALSE(FindFiles(dir_ / "readme", "x", &entries));
  EXPECT_FALSE(FindFiles(dir_ / "none", "x", &entries));
}

TEST(FindFiles, FailsOnAMissingDirectory) {
  TestDir dir;
  std::vector<DirEntry> entries = {DirEntry{}};
  EXPECT_FALSE(FindFiles(dir / "none", "*.*", &entries));
  EXPECT_EQ(LastError(), ENOENT);
  EXPECT_TRUE(entries.empty());
}

TEST(Stat, DescribesOnePath) {
  TestDir dir;
  ASSERT_TRUE(dir.Mkdir("Area"));
  ASSERT_TRUE(dir.Touch("Area/File.Txt", "12345"));
  DirEntry entry;
  ASSERT_TRUE(Stat(dir / "AREA/FILE.TXT", &entry));
  EXPECT_EQ(entry.name, "File.Txt");
  EXPECT_EQ(entry.size, 5);
  EXPECT_FALSE(entry.is_directory);
  EXPECT_TRUE(FileExists(dir / "area/file.txt"));
  EXPECT_FALSE(DirectoryExists(dir / "area/file.txt"));
  EXPECT_TRUE(DirectoryExists(dir / "AREA"));
  EXPECT_FALSE(FileExists(dir / "AREA"));
  EXPECT_FALSE(Stat(dir / "AREA/NONE", &entry));
  EXPECT_FALSE(FileExists(dir / "AREA/NONE"));
}

}  // namespace
}  // namespace tessera::platform
