// file.cc -- File: an open Win32 file handle.
#include "platform/fs.h"
#include "platform/win32/handle.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {

using win32::FromHandle;
using win32::ToHandle;

// Keeps one Win32 handle in handle_, where a negative value means closed, and does all reading,
// writing and sizing through it. Open turns an OpenMode into access and creation flags; Read and
// Write then loop in chunks from the current position. ReadAt and Truncate borrow that shared
// position and put it back, so they are built on Position and Seek. A failure is recorded through
// win32::Fail before false or -1 is returned.
struct Disposition {
  DWORD access;
  DWORD creation;
};

Disposition DispositionOf(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return {GENERIC_READ, OPEN_EXISTING};
    case OpenMode::kReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenMode::kCreate:
      return {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS};
    // Without FILE_WRITE_DATA every write goes to the end of the file.
    case OpenMode::kAppend:
      return {GENERIC_READ | FILE_APPEND_DATA, OPEN_ALWAYS};
    case OpenMode::kCreateNew:
      return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW};
  }
  // Reached only by a value outside the enumerators, which then opens an existing file for
  // reading.
  return {GENERIC_READ, OPEN_EXISTING};
}

// For the calls that answer a number: -1, with the reason kept.
int64_t Failed(DWORD error) {
  win32::Fail(error);
  return -1;
}

// Win32 reads and writes take at most 4 GB at a time; these take a share of that.
constexpr int64_t kChunk = 1 << 30;

// With 2.5 GiB left, successive calls give 1 GiB, 1 GiB and 0.5 GiB, so the cast to DWORD cannot
// cut the value.
DWORD ChunkOf(int64_t left) { return static_cast<DWORD>(left < kChunk ? left : kChunk); }

}  // namespace

bool File::Open(std::string_view path, OpenMode mode) {
  // The old file is closed before the new one is tried, so a failed open leaves the object closed.
  Close();
  const Disposition how = DispositionOf(mode);
  HANDLE handle = CreateFileA(Resolve(path).c_str(), how.access, win32::kShareAll, nullptr,
                              how.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return win32::Fail();
  handle_ = FromHandle(handle);
  return true;
}

int64_t File::Read(void* buffer, int64_t size) {
  if (handle_ < 0) return Failed(ERROR_INVALID_HANDLE);
  char* at = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    DWORD n = 0;
    if (!ReadFile(ToHandle(handle_), at + done, ChunkOf(size - done), &n, nullptr)) {
      // Bytes from earlier chunks are in the buffer and the position has moved past them, yet the
      // caller sees only -1.
      return Failed(GetLastError());
    }
    // End of file: the result is then shorter than `size`, or 0, and is no failure.
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t File::ReadAt(int64_t offset, void* buffer, int64_t size) {
  const int64_t position = Position();
  if (position < 0 || !Seek(offset)) return -1;
  const int64_t done = Read(buffer, size);
  // The position is the caller's, whatever the read did.
  if (!Seek(position)) return -1;
  return done;
}

bool File::Write(const void* data, int64_t size) {
  if (handle_ < 0) return win32::Fail(ERROR_INVALID_HANDLE);
  const char* at = static_cast<const char*>(data);
  int64_t done = 0;
  while (done < size) {
    DWORD n = 0;
    if (!WriteFile(ToHandle(handle_), at + done, ChunkOf(size - done), &n, nullptr)) {
      return win32::Fail();
    }
    // A write that succeeds without taking a byte would keep this loop running forever, so it
    // counts as an error.
    if (n == 0) return win32::Fail(ERROR_WRITE_FAULT);
    done += n;
  }
  return true;
}

bool File::Seek(int64_t offset) {
  if (handle_ < 0) return win32::Fail(ERROR_INVALID_HANDLE);
  LARGE_INTEGER to;
  to.QuadPart = offset;
  if (!SetFilePointerEx(ToHandle(handle_), to, nullptr, FILE_BEGIN)) return win32::Fail();
  return true;
}

int64_t File::Position() const {
  if (handle_ < 0) return Failed(ERROR_INVALID_HANDLE);
  LARGE_INTEGER zero{}, at{};
  // A move by zero from the current place changes nothing and reports where the position is.
  if (!SetFilePointerEx(ToHandle(handle_), zero, &at, FILE_CURRENT)) return Failed(GetLastError());
  return at.QuadPart;
}

int64_t File::Size() const {
  if (handle_ < 0) return Failed(ERROR_INVALID_HANDLE);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(ToHandle(handle_), &size)) return Failed(GetLastError());
  return size.QuadPart;
}

bool File::Truncate(int64_t size) {
  const int64_t position = Position();
  if (position < 0 || !Seek(size)) return false;
  // SetEndOfFile cuts or extends at the current position, hence the Seek to `size` first. Its
  // error is recorded before the position is put back.
  const bool truncated = SetEndOfFile(ToHandle(handle_)) != 0 || win32::Fail();
  // As ftruncate, the position stays where it was.
  return Seek(position) && truncated;
}

bool File::Sync() {
  if (handle_ < 0) return win32::Fail(ERROR_INVALID_HANDLE);
  if (!FlushFileBuffers(ToHandle(handle_))) return win32::Fail();
  return true;
}

bool File::Close() {
  if (handle_ < 0) return true;
  HANDLE handle = ToHandle(handle_);
  // Cleared before CloseHandle, so even a failed close is not tried again on the same handle.
  handle_ = -1;
  if (!CloseHandle(handle)) return win32::Fail();
  return true;
}

}  // namespace tessera::platform
