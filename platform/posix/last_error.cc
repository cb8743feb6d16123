// last_error.cc -- LastError() and LastErrorText() of the file layer.
#include "platform/posix/last_error.h"

#include <cerrno>
#include <cstring>

#include "platform/fs.h"

namespace tessera::platform {
namespace {
int last_error = 0;
}  // namespace

namespace posix {
bool Fail() { return Fail(errno); }
bool Fail(int error) {
  last_error = error;
  return false;
}
}  // namespace posix

int LastError() { return last_error; }
std::string LastErrorText() { return last_error == 0 ? std::string() : std::strerror(last_error); }
bool LastErrorIsFullDisk() { return last_error == ENOSPC || last_error == EDQUOT; }
void ClearLastError() { last_error = 0; }

}  // namespace tessera::platform
