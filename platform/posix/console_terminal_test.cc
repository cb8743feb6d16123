// console_terminal_test.cc -- the console on a terminal (a pseudo-terminal here).
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/console.h"

namespace tessera::platform::console {
namespace {

// Output of a child whose standard input and output are a terminal, after `input`
// was typed into it.
template <typename Body>
std::string OnTerminal(const std::string& input, Body body) {
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    body();
    _exit(0);
  }
  EXPECT_GT(child, 0);
  EXPECT_EQ(write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  std::string output;
  char buffer[256];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the child has closed the terminal
    output.append(buffer, static_cast<size_t>(n));
  }
  close(master);
  waitpid(child, nullptr, 0);
  return output;
}

void Report(const std::string& text) { Write(text); }

TEST(ConsoleOnTerminal, WritesAnsiSequences) {
  std::string output = OnTerminal("", [] {
    if (!IsTerminal()) Report("[not a terminal]");
    SetAttribute(12);
    Write("ab");
    MoveToColumn(65);
    Report(Column() == 65 ? "[at 65]" : "[lost column]");
    SetAttribute(7);
    SetAttribute(0x1E);  // yellow on blue
    ClearToLineEnd();
    EndLine();
  });
  EXPECT_EQ(output.find("[not a terminal]"), std::string::npos) << output;
  EXPECT_NE(output.find("\x1b[0;91mab\x1b[65G[at 65]\x1b[0m\x1b[0;93;44m\x1b[K"), std::string::npos)
      << output;
}

TEST(ConsoleOnTerminal, ReadsTypedKeys) {
  std::string output = OnTerminal("k", [] {
    int key = ReadKey();
    Report("[key " + std::to_string(key) + "]");
  });
  EXPECT_NE(output.find("[key 107]"), std::string::npos) << output;
}

}  // namespace
}  // namespace tessera::platform::console
