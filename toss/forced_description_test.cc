// forced_description_test.cc -- FILE_ID.DIZ and friends taken out of real zip archives.
#include "toss/forced_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/timed_command.h"
#include "support/list.h"
#include "support/test_helpers.h"
#include "toss/archiver_command.h"
#include "toss/archiver_test_support.h"

namespace tessera::toss {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;

// Packs real archives with zip and takes descriptions out of them with unzip, so both programs
// must be installed. The fixture supplies a work directory and the names DESC.SDI and FILE_ID.DIZ,
// in that order. A test writes its source files, calls Zip and then Extract, and checks the lines,
// the log and what is left in the work directory. In the template, -C lets FILE_ID.DIZ match
// file_id.diz in the archive, and -o keeps unzip from asking before it overwrites.
constexpr const char* kUnzip = "unzip -o -j -qq -C @ARCHIVE @FILE -d @TEMP";

class ExtractDescriptionTest : public ::testing::Test {
 protected:
  ExtractDescriptionTest() {
    work_ = dir_ / "work";
    // Creates the work directory and is the one entry that WorkIsClean counts on.
    dir_.Write("work/.keep", "");
    setup_.work_dir = work_.data();
    setup_.file_desc = support::NewList();
    for (const char* name : {"DESC.SDI", "FILE_ID.DIZ"}) {
      support::ListAppend(setup_.file_desc, support::CopyText(name));
    }
  }
  ~ExtractDescriptionTest() override { support::DisposeList(setup_.file_desc, nullptr); }

  // Zips the files of `folder` (below the test folder) into area/FILE.ZIP; `options` go to zip.
  void Zip(const std::string& folder, const std::string& options = "") {
    std::filesystem::create_directories(dir_ / "area");
    // The cd makes zip store bare names without the folder. The star stays outside the quotes so
    // that the shell expands it.
    const std::string command = "cd " + ShellQuoted(dir_ / folder) + " && zip -q " + options + " " +
                                ShellQuoted(dir_ / "area/FILE.ZIP") + " *";
    ASSERT_EQ(platform::RunTimedCommand(command, 10000).exit_status, 0) << command;
  }
  std::vector<std::string> Extract() {
    return ExtractDescription(setup_, kUnzip, dir_ / "area", "FILE.ZIP");
  }
  int LinesWith(const std::string& start) const {
    int count = 0;
    // rfind with position 0 can only match at the start of the line, which makes this a prefix
    // test that adds 0 or 1.
    for (const std::string& line : log_.lines()) count += line.rfind(start, 0) == 0;
    return count;
  }
  // The work directory holds nothing but what the test put there.
  bool WorkIsClean() const { return testing::EntryCount(work_) == 1; }

  TempDir dir_;
  LogCapture log_;
  std::string work_;
  TsSetup setup_{};
};

TEST_F(ExtractDescriptionTest, TakesTheFirstNameTheArchiveHolds) {
  dir_.Write("src/file_id.diz", "Tessera test archive\r\nsecond line\r\n");
  dir_.Write("src/program.exe", "binary");
  Zip("src");
  EXPECT_EQ(Extract(), (std::vector<std::string>{"Tessera test archive", "second line"}));
  EXPECT_TRUE(WorkIsClean());
  // DESC.SDI was tried first and gave nothing.
  EXPECT_EQ(LinesWith("DCall: "), 2);
}

TEST_F(ExtractDescriptionTest, NoDescriptionFileGivesNoLines) {
  dir_.Write("src/readme.txt", "no description here");
  Zip("src");
  EXPECT_TRUE(Extract().empty());
  EXPECT_TRUE(WorkIsClean());
  support::DisposeList(setup_.file_desc, nullptr);
  // Keeps the destructor from disposing of the same list a second time.
  setup_.file_desc = nullptr;
  EXPECT_TRUE(Extract().empty());
  // Both runs come from the first Extract, one for each name; the second had no names to try.
  EXPECT_EQ(LinesWith("DCall: "), 2);  // no name, no run
}

TEST_F(ExtractDescriptionTest, ALinkInTheArchiveIsNeverRead) {
  const std::string secret = dir_.Write("secret.txt", "not for the public");
  std::filesystem::create_directories(dir_ / "src");
  std::filesystem::create_symlink(secret, dir_ / "src/FILE_ID.DIZ");
  // Without --symlinks zip would store the contents of secret.txt as a plain file, and the test
  // would no longer meet a link.
  Zip("src", "--symlinks");
  EXPECT_TRUE(Extract().empty());
  EXPECT_TRUE(
      log_.Has("!Description file " + (work_ + "/FILE_ID.DIZ") + " is not a plain file, not read"))
      << log_.All();
  EXPECT_TRUE(WorkIsClean());
}

}  // namespace
}  // namespace tessera::toss
