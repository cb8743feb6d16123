// log_test.cc -- the log object: filter, line format, start and stop lines.
#include "shell/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "tessera/plugin.h"

namespace tessera::shell {
namespace {

TEST(MarkPassesTest, FiltersByExactCharacterOrTilde) {
  struct Case {
    const char* marks;
    char mark;
    bool passes;
  } cases[] = {
      {"!*", '!', true},  {"!*", '*', true},  {"!*", '+', false}, {"!*", 'I', false},
      {"!*", 'D', false}, {"!*", ' ', false}, {"~", '%', true},   {"~", 'i', true},
      {"~", ' ', true},   {"I", 'i', false},  {"I", 'I', true},   {"", '!', false},
      {"!~", 'D', true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkPasses(c.marks, c.mark), c.passes) << c.marks << " / '" << c.mark << "'";
  }
}

TEST(LogLineTest, MarkBlankStampTwoBlanksText) {
  EXPECT_EQ(LogLine('!', "01 Mar 16:42:23", "Disk full"), "! 01 Mar 16:42:23  Disk full");
  EXPECT_EQ(LogLine(' ', "01 Mar 16:42:23", ""), "  01 Mar 16:42:23  ");
}

TEST(LogLineTest, TextIsCutAt255Characters) {
  const std::string prefix = "! 01 Mar 16:42:23  ";
  for (std::size_t length : {254u, 255u, 256u, 1000u}) {
    const std::string text(length, 'x');
    EXPECT_EQ(LogLine('!', "01 Mar 16:42:23", text),
              prefix + std::string(std::min<std::size_t>(length, 255), 'x'))
        << length;
  }
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("shell_log_test_" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "tessera.log").string();
  }
  // A log still open holds its file, which Windows would not let the folder's removal take.
  void TearDown() override {
    log_.Close();
    std::filesystem::remove_all(dir_);
  }

  void SetMarks(const char* marks) {
    marks_[0] = static_cast<uint8_t>(std::strlen(marks));
    std::memcpy(marks_ + 1, marks, marks_[0]);
    log_.SetMarks(marks_);
  }

  // The lines of the log (or of `path`) with every stamp replaced by "STAMP".
  std::vector<std::string> Lines() { return Lines(path_); }
  static std::vector<std::string> Lines(const std::string& path) {
    std::string contents;
    if (!platform::ReadWholeFile(path, &contents)) return {};
    static const std::regex stamp("[0-9]{2} [A-Z][a-z]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
      std::size_t end = contents.find("\r\n", start);
      if (end == std::string::npos) end = contents.size();
      lines.push_back(std::regex_replace(contents.substr(start, end - start), stamp, "STAMP"));
      start = end + 2;
    }
    return lines;
  }

  std::filesystem::path dir_;
  std::string path_;
  TsString255 marks_ = {};
  Log log_;
};

TEST_F(LogFileTest, StartAndStopLinesAreWrittenWhateverTheFilter) {
  SetMarks("!*");
  ASSERT_TRUE(log_.Open("Tessera/W32 v1.00 alpha 14", path_));
  log_.Close();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "",
                         "+ STAMP Tessera/W32 v1.00 alpha 14 started ...",
                         "+ STAMP Log plugin started ...",
                         "  STAMP ",
                         "+ STAMP Log plugin stopped.",
                         "+ STAMP Tessera/W32 v1.00 alpha 14 stopped.",
                     }));
  EXPECT_FALSE(log_.IsOpen());
}

TEST_F(LogFileTest, WriteFiltersEveryMarkAlikeIncludingStartLinesOfItsOwn) {
  SetMarks("!*");
  ASSERT_TRUE(log_.Open("P", path_));
  for (char mark : std::string("!*+IDi ")) log_.Write(mark, std::string("mark ") + mark);
  log_.Close();
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[3], "! STAMP  mark !");
  EXPECT_EQ(lines[4], "* STAMP  mark *");
  EXPECT_EQ(lines[5], "  STAMP ");
}

TEST_F(LogFileTest, TildeWritesMarksTheConfigurationCannotName) {
  SetMarks("~");
  ASSERT_TRUE(log_.Open("P", path_));
  log_.Write('%', "erased");
  log_.Write('i', "note");
  log_.Write(' ', "");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "% STAMP  erased");
  EXPECT_EQ(lines[4], "i STAMP  note");
  EXPECT_EQ(lines[5], "  STAMP  ");
}

TEST_F(LogFileTest, FilterFollowsTheMarksWhenTheyChangeAfterOpening) {
  SetMarks("");
  ASSERT_TRUE(log_.Open("P", path_));
  log_.Write('!', "dropped");
  SetMarks("!");
  log_.Write('!', "kept");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "! STAMP  kept");
}

TEST_F(LogFileTest, EmptyFileNameMeansNoLogAtAll) {
  SetMarks("~");
  EXPECT_FALSE(log_.Open("P", ""));
  log_.Write('!', "nothing");
  log_.Close();
  EXPECT_FALSE(log_.IsOpen());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(LogFileTest, UnwritableFileLeavesTheLogClosed) {
  SetMarks("~");
  EXPECT_FALSE(log_.Open("P", (dir_ / "missing" / "tessera.log").string()));
  EXPECT_FALSE(log_.IsOpen());
  log_.Write('!', "nothing");
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(LogFileTest, OpenWhileOpenTakesOverTheNamesOnly) {
  SetMarks("~");
  ASSERT_TRUE(log_.Open("", path_));
  ASSERT_TRUE(log_.Open("Second", path_));
  log_.Close();
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "+ STAMP Unknown program started ...");
  EXPECT_EQ(lines[5], "+ STAMP Second stopped.");
}

TEST_F(LogFileTest, TheRunKeepsWritingToTheFileItStartedEvenWhenRenamed) {
  SetMarks("~");
  ASSERT_TRUE(log_.Open("P", path_));
  const std::string moved = (dir_ / "old.log").string();
  ASSERT_TRUE(platform::RenameFile(path_, moved));
  log_.Write('!', "after the rename");
  log_.Close();
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_EQ(Lines(moved), (std::vector<std::string>{
                              "",
                              "+ STAMP P started ...",
                              "+ STAMP Log plugin started ...",
                              "! STAMP  after the rename",
                              "  STAMP ",
                              "+ STAMP Log plugin stopped.",
                              "+ STAMP P stopped.",
                          }));
}

TEST_F(LogFileTest, AFileCutInPlaceGetsTheNextLinesAtItsNewEnd) {
  SetMarks("~");
  ASSERT_TRUE(log_.Open("P", path_));
  std::filesystem::resize_file(path_, 0);
  log_.Write('!', "after the cut");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"! STAMP  after the cut"}));
}

TEST_F(LogFileTest, ANewFileNameTakesTheFollowingLines) {
  SetMarks("~");
  const std::string second = (dir_ / "second.log").string();
  ASSERT_TRUE(log_.Open("P", path_));
  ASSERT_TRUE(log_.Open("P", second));
  log_.Write('!', "moved on");
  log_.Close();
  EXPECT_EQ(Lines().size(), 3u);
  std::vector<std::string> lines = Lines(second);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "! STAMP  moved on");
}

}  // namespace
}  // namespace tessera::shell
