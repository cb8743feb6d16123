// console_terminal_test.cc -- the console on a terminal (a pseudo-terminal here).
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/signals.h"

namespace tessera::platform::console {
namespace {

// Output of a child whose standard input and output are a terminal, after `input`
// was typed into it.
// With `await_key_read`, the input is typed once the child's terminal has been switched to
// single keys (a key read is waiting), and `*mode_after` is the terminal's mode after the
// child has ended.
template <typename Body>
std::string OnTerminal(const std::string& input, Body body, termios* mode_after = nullptr,
                       bool await_key_read = false) {
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    body();
    _exit(0);
  }
  EXPECT_GT(child, 0);
  for (termios mode{};
       await_key_read && tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO) != 0;) {
    usleep(1000);
  }
  EXPECT_EQ(write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  std::string output;
  char buffer[256];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the child has closed the terminal
    output.append(buffer, static_cast<size_t>(n));
  }
  waitpid(child, nullptr, 0);
  if (mode_after != nullptr) {
    EXPECT_EQ(tcgetattr(master, mode_after), 0);
  }
  close(master);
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

// Each way out after the cursor was hidden and a colour set ends with the normal
// attribute and the cursor shown, in that order, once.
TEST(ConsoleOnTerminal, EveryWayOutRestoresTheAttributeAndTheCursor) {
  void (*const ways[])() = {
      [] { std::exit(3); },
      [] { std::raise(SIGTERM); },
      [] { std::raise(SIGINT); },
      [] {
        SetBreakEnabled(false);  // held while a critical update runs, acted on after it
        std::raise(SIGHUP);
        Report("[held]");
        SetBreakEnabled(true);
        Report("[not ended]");
      },
      [] {
        Restore();
        Report("[restored]");
        _exit(0);
      },
  };
  for (void (*way)() : ways) {
    std::string output = OnTerminal("", [way] {
      HideCursor();
      SetAttribute(12);
      Write("x");
      way();
    });
    const std::string restored = "\x1b[0m\x1b[?25h";
    EXPECT_NE(output.find("\x1b[?25l\x1b[0;91mx"), std::string::npos) << output;
    EXPECT_NE(output.find(restored), std::string::npos) << output;
    EXPECT_EQ(output.find(restored), output.rfind(restored)) << output;
    EXPECT_EQ(output.find("[not ended]"), std::string::npos) << output;
  }
}

TEST(ConsoleOnTerminal, CtrlCDuringAKeyReadGivesTheTerminalItsLineModeBack) {
  termios after{};
  std::string output = OnTerminal(
      "\x03",
      [] {
        HideCursor();
        ReadKey();
        Report("[not ended]");
      },
      &after, true);
  EXPECT_EQ(output.find("[not ended]"), std::string::npos) << output;
  EXPECT_NE(output.find("\x1b[?25h"), std::string::npos) << output;
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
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
