#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs.h"
#include "support/test_helpers.h"

namespace tessera::support {
namespace {

TEST(PathsTest, Separators) {
  const std::string s(1, platform::Separator());
  EXPECT_EQ(RemoveTrailingSeparator("a" + s + "b" + s), "a" + s + "b");
  EXPECT_EQ(RemoveTrailingSeparator("a" + s + s), "a" + s);  // only one
  EXPECT_EQ(RemoveTrailingSeparator(s), s);
  EXPECT_EQ(RemoveTrailingSeparator(""), "");
  EXPECT_EQ(JoinPath("dir", "NAME"), "dir" + s + "NAME");
  EXPECT_EQ(JoinPath("dir" + s, "NAME"), "dir" + s + "NAME");
  EXPECT_EQ(JoinPath("", "NAME"), "NAME");
  EXPECT_EQ(DirectoryOf("a" + s + "b" + s + "C.ZIP"), "a" + s + "b");
  EXPECT_EQ(DirectoryOf(s + "C.ZIP"), s);
  EXPECT_EQ(DirectoryOf("C.ZIP"), "");
  EXPECT_EQ(FileNameOf("a" + s + "C.ZIP"), "C.ZIP");
  EXPECT_EQ(FileNameOf("C.ZIP"), "C.ZIP");
}

TEST(PathsTest, NormalisePathGivesThePlatformsForm) {
  const std::string s(1, platform::Separator());
  EXPECT_EQ(NormalisePath("FILES\\\\NEW//AREA\\"), "FILES" + s + "NEW" + s + "AREA");
  // A path from the root gets the current drive on Windows (nothing on POSIX), and the root
  // keeps its separator.
  const std::string drive = platform::CurrentDrive();
  EXPECT_EQ(NormalisePath(s + s + "FILES"), drive + s + "FILES");
  EXPECT_EQ(NormalisePath(s), drive + s);
  EXPECT_EQ(NormalisePath(""), "");
}

TEST(PathsTest, OnlyPlainFileNamesPass) {
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"FILE.ZIP", true},
      {"NO_DOT", true},
      {".HIDDEN", true},
      {"FILE?.ZIP", true},
      {"*.ZIP", true},
      {"A B", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../X", false},
      {"..\\X", false},
      {"/ETC/PASSWD", false},
      {"DIR/FILE.ZIP", false},
      {"C:FILE.ZIP", false},
      {"FILE.ZIP:STREAM", false},
      {"FILE\tNAME", false},
      {"FILE\rNAME", false},
      {std::string("A\0B", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(PathsTest, MakeDirectoriesCreatesEveryMissingParent) {
  testing::TempDir dir;
  std::string deep = JoinPath(JoinPath(JoinPath(dir.path(), "A"), "B"), "C");
  EXPECT_TRUE(MakeDirectories(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(MakeDirectories(deep + platform::Separator()));  // exists already
  dir.Write("FILE", "x");
  EXPECT_FALSE(MakeDirectories(JoinPath(dir / "FILE", "SUB")));
  EXPECT_FALSE(MakeDirectories(""));
}

TEST(PathsTest, DriveAndFreeSpace) {
  testing::TempDir dir;
  // Every path is on drive 0 on POSIX; A is 1 on Windows.
  const char letter = platform::DriveLetter(dir.path());
  EXPECT_EQ(DriveNumber(dir.path()), letter == 0 ? 0 : letter - 'A' + 1);
  EXPECT_EQ(DriveNumber("FILES"), 0);
  int64_t free = FreeSpace(dir.path());
  EXPECT_GE(free, 0);
  EXPECT_LE(free, 2147483647);
  EXPECT_EQ(FreeSpace(JoinPath(dir / "NO", "SUCH")), -1);
}

}  // namespace
}  // namespace tessera::support
