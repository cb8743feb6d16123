// console_keys.cc -- key input from the terminal, and the cursor position report.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/posix/console_restore.h"
#include "platform/posix/terminal_query.h"

namespace tessera::platform {
namespace {

bool InputIsTerminal() { return isatty(0) == 1; }

// The input mode a key read replaced, for a way out in the middle of the read.
termios input_mode{};
volatile sig_atomic_t input_mode_changed = 0;

// Switches the terminal on standard input to single keys without echo for its lifetime.
class SingleKeys {
 public:
  SingleKeys() {
    termios saved{};
    if (!InputIsTerminal() || tcgetattr(0, &saved) != 0) return;
    termios keys = saved;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    // Published before the switch, so that a signal in between finds the mode to go back to.
    input_mode = saved;
    input_mode_changed = 1;
    active_ = tcsetattr(0, TCSANOW, &keys) == 0;
    if (!active_) input_mode_changed = 0;
  }
  ~SingleKeys() {
    if (active_) posix::RestoreTerminalInput();
  }
  SingleKeys(const SingleKeys&) = delete;
  SingleKeys& operator=(const SingleKeys&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

bool InputReady(int timeout_ms) {
  pollfd input{0, POLLIN, 0};
  return poll(&input, 1, timeout_ms) > 0 && (input.revents & POLLIN) != 0;
}

int ReadByte() {
  unsigned char c;
  ssize_t n;
  do {
    n = read(0, &c, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 ? c : -1;
}

}  // namespace

namespace posix {

void RestoreTerminalInput() {
  if (input_mode_changed == 0) return;
  input_mode_changed = 0;
  tcsetattr(0, TCSANOW, &input_mode);
}

bool QueryCursor(int* row, int* column) {
  SingleKeys keys;
  if (!keys.active() || isatty(1) != 1) return false;
  if (write(1, "\x1b[6n", 4) != 4) return false;
  std::string reply;  // ESC [ row ; column R
  while (reply.size() < 32 && InputReady(200)) {
    int c = ReadByte();
    if (c < 0) return false;
    reply += static_cast<char>(c);
    if (c == 'R') break;
  }
  return std::sscanf(reply.c_str(), "\x1b[%d;%dR", row, column) == 2;
}

}  // namespace posix

namespace console {

bool KeyWaiting() {
  SingleKeys keys;
  return keys.active() && InputReady(0);
}

int ReadKey() {
  SingleKeys keys;
  if (!keys.active()) return 0;
  int c = ReadByte();
  return c < 0 ? 0 : c;
}

void ReadLine() {
  if (!InputIsTerminal()) return;
  for (int c = ReadByte(); c >= 0 && c != '\n'; c = ReadByte()) {
  }
}

}  // namespace console
}  // namespace tessera::platform
