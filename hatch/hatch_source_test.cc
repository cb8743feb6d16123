// hatch_source_test.cc -- the directory and mask of -F, the files found, the inbound test.
#include "hatch/hatch_source.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fs.h"
#include "support/test_helpers.h"

namespace tessera::hatch {
namespace {

// Checks the splitting of masks, the search in a real temporary directory and the comparison of
// differently spelled paths.
TEST(SourceTest, TheMaskSplitIntoDirectoryAndNameTheCurrentDirectoryWithoutOne) {
  const std::string current = platform::CurrentDirectory();
  // Expected directories are put together with the platform's separator, so the table holds
  // whichever one it uses.
  const std::string s(1, platform::Separator());
  struct Case {
    const char* mask;
    std::string directory, name;
  };
  const Case cases[] = {
      {"/files/new/*.ZIP", s + "files" + s + "new", "*.ZIP"},
      {"\\files\\new\\a.zip", s + "files" + s + "new", "a.zip"},
      {"new/A?.TXT", "new", "A?.TXT"},
      {"/A.ZIP", s, "A.ZIP"},
      {"A.ZIP", current, "A.ZIP"},
  };
  for (const Case& c : cases) {
    const Source source = SourceOf(c.mask);
    EXPECT_EQ(source.directory, c.directory) << c.mask;
    EXPECT_EQ(source.mask, c.name) << c.mask;
  }
}

TEST(SourceTest, MatchingFilesLeaveOutDirectoriesAndHiddenFiles) {
  support::testing::TempDir dir;
  dir.Write("one.zip", "1");
  dir.Write("TWO.ZIP", "2");
  dir.Write(".hidden.zip", "3");
  // Creates a directory whose name fits the mask; only its being a directory keeps it out of the
  // result.
  dir.Write("sub.zip/.keep", "");
  dir.Write("other.txt", "4");
  std::vector<std::string> names = MatchingFiles({dir.path(), "*.ZIP"});
  // The search promises no sorted order, so the names are sorted first; upper-case letters sort
  // before lower-case ones.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TWO.ZIP", "one.zip"}));
  EXPECT_TRUE(MatchingFiles({dir / "missing", "*.*"}).empty());
  EXPECT_TRUE(MatchingFiles({dir.path(), ""}).empty());
}

TEST(SourceTest, SameDirectoryHoweverItIsSpelled) {
  support::testing::TempDir dir;
  dir.Write("In/.keep", "");
  const std::string in = dir / "In";
  EXPECT_TRUE(SameDirectory(in, dir / "IN"));
  EXPECT_TRUE(SameDirectory(in + "/", dir / "./in"));
  // "other" is never created here: the ".." removes it from the text before the path is resolved.
  EXPECT_TRUE(SameDirectory(in, dir / "other/../in"));
  EXPECT_FALSE(SameDirectory(in, dir.path()));
  // "In" is the beginning of "Info", so this would fail if only a common start were compared.
  EXPECT_FALSE(SameDirectory(in, dir / "Info"));
  const std::string current = platform::CurrentDirectory();
  EXPECT_TRUE(SameDirectory(current, "."));
  // A relative path is taken from the current directory, so both sides come to the same key.
  EXPECT_TRUE(SameDirectory(current + "/sub", "sub"));
}

}  // namespace
}  // namespace tessera::hatch
