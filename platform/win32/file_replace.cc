// file_replace.cc -- one file put in the place of another at once.
#include "platform/file_replace.h"

#include "platform/fs.h"
#include "platform/win32/handle.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {

// Flushes the source to disk before its name replaces the target's, so the target does not come to
// name data that is still only in the cache. A plain move is tried first; only a target on another
// volume takes the longer way through a temporary copy. FlushFileBuffers needs write access, hence
// GENERIC_WRITE here.
bool Flush(const std::string& real) {
  HANDLE handle = CreateFileA(real.c_str(), GENERIC_WRITE, win32::kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return win32::Fail();
  const bool flushed = FlushFileBuffers(handle) != 0 || win32::Fail();
  CloseHandle(handle);
  return flushed;
}

bool MoveOver(const std::string& from, const std::string& to) {
  // MOVEFILE_COPY_ALLOWED is left out on purpose: a move to another volume must fail with
  // ERROR_NOT_SAME_DEVICE, which ReplaceFileWith looks for.
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         win32::Fail();
}

}  // namespace

bool ReplaceFileWith(std::string_view target, std::string_view source) {
  const std::string real_source = Resolve(source);
  const std::string real_target = Resolve(target);
  if (!Flush(real_source)) return false;
  if (MoveOver(real_source, real_target)) return true;
  if (LastError() != ERROR_NOT_SAME_DEVICE) return false;
  // Another volume: a flushed copy beside the target is moved over it, then the source goes.
  const std::string temp = real_target + "." + std::to_string(GetCurrentProcessId()) + ".new";
  const bool copied = CopyFileContents(real_source, temp) && Flush(temp);
  if (copied) SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!copied || !MoveOver(temp, real_target)) {
    const int error = LastError();
    // A failed copy, flush or move leaves no temporary behind, and the target keeps its old
    // contents.
    DeleteFileA(temp.c_str());
    return win32::Fail(static_cast<uint32_t>(error));
  }
  DeleteFileA(real_source.c_str());
  return true;
}

}  // namespace tessera::platform
