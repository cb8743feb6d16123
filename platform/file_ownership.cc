// file_ownership.cc -- File owns its handle: closed when destroyed, handed on by a move.
#include "platform/fs.h"

namespace tessera::platform {

File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

}  // namespace tessera::platform
