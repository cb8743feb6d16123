#include "support/copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_access.h"
#include "support/paths.h"
#include "support/test_helpers.h"

namespace tessera::support {
namespace {

namespace fs = std::filesystem;

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCopyFailed();
    source_ = dir_.Write("IN/FILE.ZIP", "new contents");
    target_dir_ = dir_ / "AREA";
    fs::create_directory(target_dir_);
    target_ = JoinPath(target_dir_, "FILE.ZIP");
  }
  std::string Open() const { return " [Open: " + std::to_string(OpenFileCount()); }
  bool CopyTo(const std::string& destination, std::string_view mask = "",
              CopyMode mode = CopyMode::kCopy, std::string_view flags = "+A-R",
              Overwrite overwrite = Overwrite::kNo) {
    return Copy(source_, destination, mask, mode, overwrite, flags, settings_);
  }

  testing::TempDir dir_;
  testing::LogCapture log_;
  CopySettings settings_;
  std::string source_, target_dir_, target_;
};

TEST_F(CopyTest, PlainCopyCreatesTheDirectoryAndKeepsTheSource) {
  std::string deep = JoinPath(JoinPath(dir_ / "NEW", "SUB"), "FILE.ZIP");
  EXPECT_TRUE(CopyTo(deep));
  EXPECT_EQ(testing::TempDir::Read(deep), "new contents");
  EXPECT_TRUE(fs::exists(source_));
  EXPECT_FALSE(CopyFailed());
  EXPECT_TRUE(log_.Has("*Copying file to " + deep)) << log_.All();
}

TEST_F(CopyTest, ExistingDestinationWithoutReplaceRightFailsAndLeavesBothFiles) {
  dir_.Write("AREA/FILE.ZIP", "old");
  EXPECT_FALSE(CopyTo(target_, "", CopyMode::kMove, "+A-L000000-R"));
  EXPECT_TRUE(
      log_.Has("!Destination file already exist, but replace disabled. File not copyed!  [Open: " +
               std::to_string(OpenFileCount())))
      << log_.All();
  EXPECT_TRUE(CopyFailed());
  EXPECT_EQ(testing::TempDir::Read(target_), "old");
  EXPECT_EQ(testing::TempDir::Read(source_), "new contents");
}

TEST_F(CopyTest, ReplaceRightWithoutMaskReplacesTheDestination) {
  dir_.Write("AREA/FILE.ZIP", "old");
  dir_.Write("AREA/OTHER.ZIP", "other");
  EXPECT_TRUE(CopyTo(target_, "", CopyMode::kCopy, "-a+r"));
  EXPECT_EQ(testing::TempDir::Read(target_), "new contents");
  EXPECT_TRUE(fs::exists(JoinPath(target_dir_, "OTHER.ZIP")));
  EXPECT_TRUE(log_.Has("ISureSwap(tm): Kill replace file: " + target_)) << log_.All();
  EXPECT_FALSE(CopyFailed());
}

TEST_F(CopyTest, OverwriteNeedsNoReplaceRight) {
  dir_.Write("AREA/FILE.ZIP", "old");
  EXPECT_TRUE(CopyTo(target_, "", CopyMode::kCopy, "", Overwrite::kYes));
  EXPECT_EQ(testing::TempDir::Read(target_), "new contents");
}

TEST_F(CopyTest, ReplaceMaskDeletesOnlyMatchingFiles) {
  dir_.Write("AREA/FILE1.ZIP", "1");
  dir_.Write("AREA/FILE2.ZIP", "2");
  dir_.Write("AREA/KEEP.ZIP", "k");
  dir_.Write("AREA/.FILE3.ZIP", "hidden");
  EXPECT_TRUE(CopyTo(target_, "FILE?.ZIP"));
  EXPECT_FALSE(fs::exists(JoinPath(target_dir_, "FILE1.ZIP")));
  EXPECT_FALSE(fs::exists(JoinPath(target_dir_, "FILE2.ZIP")));
  EXPECT_TRUE(fs::exists(JoinPath(target_dir_, "KEEP.ZIP")));
  EXPECT_TRUE(fs::exists(JoinPath(target_dir_, ".FILE3.ZIP")));
  EXPECT_TRUE(log_.Has("ISureSwap(tm): Kill replace file: " + JoinPath(target_dir_, "FILE1.ZIP")));
}

TEST_F(CopyTest, MasksThatMatchEverythingAreRefusedButTheCopyGoesOn) {
  for (const char* mask :
       {"*.*", "*", "?*", "*.", "????????", "*.ZIP", "FILE????????.ZIP", "?.?"}) {
    testing::CapturedLines().clear();
    dir_.Write("AREA/OLD.ZIP", "old");
    fs::remove(target_);
    EXPECT_TRUE(CopyTo(target_, mask)) << mask;
    EXPECT_TRUE(fs::exists(JoinPath(target_dir_, "OLD.ZIP"))) << mask;
    EXPECT_EQ(testing::TempDir::Read(target_), "new contents") << mask;
    EXPECT_TRUE(log_.Has("!SureSwap(tm): *.* detected, replace skipped!")) << mask << log_.All();
  }
  EXPECT_FALSE(CopyFailed());
}

TEST_F(CopyTest, SureSwapDisabledIsLoggedForEveryCopy) {
  settings_.sure_swap = false;
  dir_.Write("AREA/FILE1.ZIP", "1");
  EXPECT_TRUE(CopyTo(target_, "FILE1.ZIP"));
  EXPECT_TRUE(fs::exists(JoinPath(target_dir_, "FILE1.ZIP")));
  EXPECT_TRUE(log_.Has("DSureSwap(tm) disabled!"));
  testing::CapturedLines().clear();
  EXPECT_TRUE(CopyTo(JoinPath(target_dir_, "TWO.ZIP")));
  EXPECT_TRUE(log_.Has("DSureSwap(tm) disabled!")) << log_.All();
}

TEST_F(CopyTest, MoveRenamesWithinOneFileSystem) {
  // A second link shows that the file itself moved: what is written through the link is
  // in the target, which a copy would not share (link counts are not known on Windows).
  fs::create_hard_link(source_, dir_ / "LINK");
  EXPECT_TRUE(CopyTo(target_, "", CopyMode::kMove));
  EXPECT_FALSE(fs::exists(source_));
  EXPECT_EQ(testing::TempDir::Read(target_), "new contents");
  std::ofstream(dir_ / "LINK", std::ios::binary | std::ios::in) << "NEW";
  EXPECT_EQ(testing::TempDir::Read(target_), "NEW contents");
}

TEST_F(CopyTest, MoveWithoutRenamingCopiesThenDeletesTheSource) {
  settings_.rename = false;
  fs::create_hard_link(source_, dir_ / "LINK");
  dir_.Write("AREA/FILE.ZIP", "old");
  EXPECT_TRUE(CopyTo(target_, "", CopyMode::kMove, "+R"));
  EXPECT_FALSE(fs::exists(source_));
  EXPECT_EQ(testing::TempDir::Read(target_), "new contents");
  EXPECT_EQ(fs::hard_link_count(target_), 1u);
  EXPECT_EQ(testing::TempDir::Read(dir_ / "LINK"), "new contents");
}

TEST_F(CopyTest, SizeMismatchRemovesTheCopyAndKeepsTheSource) {
  // Files of /proc report size 0 but have contents: the sizes cannot agree.
  const std::string proc = "/proc/self/status";
  if (!fs::exists(proc)) GTEST_SKIP() << "no /proc";
  settings_.rename = false;
  EXPECT_FALSE(Copy(proc, target_, "", CopyMode::kCopy, Overwrite::kNo, "", settings_));
  EXPECT_TRUE(log_.Has("!Error copying files! Size mismatch!  [Open: " +
                       std::to_string(OpenFileCount() + 2)))
      << log_.All();
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_TRUE(CopyFailed());
}

// A full disk: the write that fails says why, before the line that reports the copy.
TEST_F(CopyTest, AFailedWriteNamesItsReason) {
  settings_.rename = false;
  fs::create_directories(dir_ / "AREA");
  fs::create_symlink("/dev/full", target_);  // every write fails for lack of space
  EXPECT_FALSE(CopyTo(target_, "", CopyMode::kMove, "+R", Overwrite::kYes));
  EXPECT_TRUE(log_.Has("!Cannot write " + target_ + ": No space left on device")) << log_.All();
  EXPECT_TRUE(fs::exists(source_));
  EXPECT_TRUE(CopyFailed());
}

TEST_F(CopyTest, MissingSourceAndCopyIntoItself) {
  EXPECT_FALSE(
      Copy(dir_ / "NONE.ZIP", target_, "", CopyMode::kCopy, Overwrite::kNo, "", settings_));
  EXPECT_TRUE(log_.Has("!Unable open file " + (dir_ / "NONE.ZIP") + Open())) << log_.All();
  EXPECT_TRUE(CopyFailed());
  ClearCopyFailed();
  EXPECT_FALSE(CopyTo(source_, "", CopyMode::kMove, "+R"));
  EXPECT_TRUE(log_.Has("!Impossible to copy the file in itself!  [Open: " +
                       std::to_string(OpenFileCount())));
  // A spelling that differs only in case names the same file.
  std::string other_case = JoinPath(dir_ / "IN", "file.zip");
  EXPECT_FALSE(CopyTo(other_case, "", CopyMode::kMove, "+R"));
  EXPECT_EQ(testing::TempDir::Read(source_), "new contents");
  EXPECT_TRUE(CopyFailed());
}

TEST_F(CopyTest, ReplaceMaskNeverDeletesTheSourceItself) {
  std::string destination = JoinPath(dir_ / "IN", "FILE2.ZIP");
  EXPECT_TRUE(CopyTo(destination, "FILE*.ZIP", CopyMode::kMove));
  EXPECT_EQ(testing::TempDir::Read(destination), "new contents");
}

TEST_F(CopyTest, LongSourcePathIsWarnedAboutAndStillCopied) {
  std::string directory = dir_.path();
  while (directory.size() < 200) directory = JoinPath(directory, "DDDDDDDDDD");
  std::string name(255 - directory.size() - 1, 'N');
  std::string long_source = JoinPath(directory, name);
  ASSERT_EQ(long_source.size(), 255u);
  fs::create_directories(directory);
  dir_.Write(long_source.substr(dir_.path().size() + 1), "long");
  EXPECT_TRUE(Copy(long_source, target_, "", CopyMode::kCopy, Overwrite::kNo, "", settings_));
  EXPECT_TRUE(log_.Has("ILength of source path maybe force cut to 255 symbol")) << log_.All();
  EXPECT_EQ(testing::TempDir::Read(target_), "long");
}

}  // namespace
}  // namespace tessera::support
