// new_fileecho_directory_test.cc -- directory names from area tags, made unique.
#include "toss/new_fileecho_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/list.h"
#include "support/test_helpers.h"

namespace tessera::toss {
namespace {

using support::testing::TempDir;

// Checks how an area tag becomes a directory name and how that name becomes a free path under a
// base directory. The first two tests call pure text functions and touch no disk. The others share
// a fixture whose setup lists configured fileechos and whose directories are real, because a
// candidate counts as taken by what exists on disk together with what the setup holds.
TEST(DirectoryNameOf, DropsSignsAndShortensWithoutLongNames) {
  struct Case {
    const char* area;
    bool long_names;
    const char* name;
  } cases[] = {
      {"FIDO.FILES.ARCHIVE", false, "FIDOFILE.SAR"},
      {"FIDO.FILES.ARCHIVE", true, "FIDO.FILES.ARCHIVE"},
      {"SHORT", false, "SHORT"},
      {"ABCDEFGH", false, "ABCDEFGH"},
      {"ABCDEFGHI", false, "ABCDEFGH.I"},
      {"A\"'*+,-./:;<=>?[\\]B", false, "AB"},
      {"A\"'*+,-./:;<=>?[\\]B", true, "A.B"},
      {"...", false, ""},
      {"..", true, ".."},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryNameOf(c.area, c.long_names), c.name) << c.area;
}

TEST(IsUsableDirectoryName, OnlyANameInsideTheBase) {
  EXPECT_TRUE(IsUsableDirectoryName("FIDOFILE.SAR"));
  EXPECT_TRUE(IsUsableDirectoryName(".HIDDEN"));
  // The empty name and "." would mean the base itself and ".." its parent, while either kind of
  // slash would lead to another level.
  for (const char* name : {"", ".", "..", "A/B", "A\\B"}) {
    EXPECT_FALSE(IsUsableDirectoryName(name)) << name;
  }
}

class NewFileechoDirectoryTest : public ::testing::Test {
 protected:
  NewFileechoDirectoryTest() { setup_.fileechos = support::NewList(); }
  ~NewFileechoDirectoryTest() override {
    for (int32_t i = 0; i < support::ListCount(setup_.fileechos); ++i) {
      // The paths are reached through the list, so they are freed before it is disposed of.
      std::free(static_cast<TsFileecho*>(support::ListItem(setup_.fileechos, i))->path);
    }
    support::DisposeList(setup_.fileechos, nullptr);
  }
  // A configured fileecho in `path` (a directory of the test folder, made here).
  void Configured(const std::string& relative) {
    std::filesystem::create_directories(dir_ / relative);
    auto* fileecho = static_cast<TsFileecho*>(std::calloc(1, sizeof(TsFileecho)));
    fileecho->path = support::CopyText((dir_ / relative).c_str());
    support::ListAppend(setup_.fileechos, fileecho);
  }
  std::string Directory(const std::string& name) {
    // One of the two separators is removed as the trailing one and the other is left to the
    // normalising, so the expected paths hold a single separator.
    return NewFileechoDirectory(setup_, dir_.path() + "//", name);
  }

  TempDir dir_;
  TsSetup setup_{};
};

TEST_F(NewFileechoDirectoryTest, ANameInUseGetsTheCounterInItsLastCharacters) {
  EXPECT_EQ(Directory("ABCDEFGH.IJK"), dir_ / "ABCDEFGH.IJK");
  Configured("ABCDEFGH.IJK");
  EXPECT_EQ(Directory("ABCDEFGH.IJK"), dir_ / "ABCDEFGH.IJ0");
  Configured("ABCDEFGH.IJ0");
  // The counter starts again from the asked name: K becomes 0, which is taken now, and then 1.
  EXPECT_EQ(Directory("ABCDEFGH.IJK"), dir_ / "ABCDEFGH.IJ1");
  // A directory nobody configured is taken as it is.
  std::filesystem::create_directories(dir_ / "FREE");
  EXPECT_EQ(Directory("FREE"), dir_ / "FREE");
  // A plain file in the way counts as taken.
  dir_.Write("PLAIN", "a file");
  // No record is configured here: the existing file alone makes the name taken.
  EXPECT_EQ(Directory("PLAIN"), dir_ / "PLAI0");
}

TEST_F(NewFileechoDirectoryTest, TheCounterGrowsToThreeDigitsWithinTheName) {
  Configured("AB");
  for (int n = 0; n < 10; ++n) Configured("A" + std::to_string(n));
  // A0 to A9 are taken, so the two-digit counter replaces both letters and starts at 10.
  EXPECT_EQ(Directory("AB"), dir_ / "10");
  for (int n = 10; n < 100; ++n) Configured(std::to_string(n));
  EXPECT_EQ(Directory("AB"), "");  // three digits would reach into the base
}

TEST_F(NewFileechoDirectoryTest, WithLongNamesFileechosShareADirectory) {
  setup_.long_names = 1;
  Configured("FIDO.FILES");
  EXPECT_EQ(Directory("FIDO.FILES"), dir_ / "FIDO.FILES");
}

}  // namespace
}  // namespace tessera::toss
