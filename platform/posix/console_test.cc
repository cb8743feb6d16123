// console_test.cc -- the console without a terminal: plain text, counted columns.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform::console {
namespace {

using testing::TestDir;

// Sends standard output to a file for the lifetime of the object.
class CapturedOutput {
 public:
  explicit CapturedOutput(const std::string& path) : path_(path), saved_(dup(1)) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  }
  ~CapturedOutput() { Restore(); }
  std::string Text() {
    Restore();
    std::string text;
    ReadWholeFile(path_, &text);
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_;
};

TEST(Console, PlainTextWithoutATerminal) {
  if (IsTerminal()) GTEST_SKIP() << "standard output is a terminal";
  TestDir dir;
  CapturedOutput output(dir / "console.txt");
  EndLine();
  EXPECT_EQ(Column(), 1);
  SetAttribute(14);
  EXPECT_EQ(Attribute(), 14);
  Write("Tossing");
  EXPECT_EQ(Column(), 8);
  MoveToColumn(12);
  EXPECT_EQ(Column(), 12);
  MoveToColumn(3);  // moving left cannot be done in plain text
  EXPECT_EQ(Column(), 12);
  Write("\xE4\xA0\xA9\xAB");  // CP866 bytes pass unchanged and count one column each
  EXPECT_EQ(Column(), 16);
  ClearToLineEnd();
  HideCursor();
  MoveTo(1, 1);
  EXPECT_EQ(Column(), 16);
  SetAttribute(7);
  EndLine();
  EXPECT_EQ(Column(), 1);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(Width(), 80);
  EXPECT_EQ(Height(), 25);
  EXPECT_EQ(output.Text(), "\nTossing    \xE4\xA0\xA9\xAB\n");
}

TEST(Console, NoKeysWithoutATerminal) {
  if (isatty(0)) GTEST_SKIP() << "standard input is a terminal";
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKey(), 0);
  ReadLine();  // returns at once
}

}  // namespace
}  // namespace tessera::platform::console
