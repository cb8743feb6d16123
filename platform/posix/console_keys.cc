// console_keys.cc -- key input from the terminal, and the cursor position report.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/posix/terminal_query.h"

namespace tessera::platform {
namespace {

bool InputIsTerminal() { return isatty(0) == 1; }

// Switches the terminal on standard input to single keys without echo for its lifetime.
class SingleKeys {
 public:
  SingleKeys() {
    if (!InputIsTerminal() || tcgetattr(0, &saved_) != 0) return;
    termios keys = saved_;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    active_ = tcsetattr(0, TCSANOW, &keys) == 0;
  }
  ~SingleKeys() {
    if (active_) tcsetattr(0, TCSANOW, &saved_);
  }
  SingleKeys(const SingleKeys&) = delete;
  SingleKeys& operator=(const SingleKeys&) = delete;
  bool active() const { return active_; }

 private:
  termios saved_{};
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
