// find_files.cc -- directory searches with FindFirstFile/FindNextFile, and facts about paths.
#include "platform/fs.h"
#include "platform/win32/file_time.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {

using win32::Ticks;

// Lists a directory or looks up a single path, and turns either answer into a DirEntry through
// Fill. FindFiles joins directory and mask into one pattern and walks the matches; Stat asks for
// one entry's attributes. Both record a failure through win32::Fail.
void Fill(std::string_view name, DWORD attributes, const FILETIME& written, DWORD size_high,
          DWORD size_low, DirEntry* out) {
  out->name = name;
  out->is_directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  out->hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  out->size = out->is_directory
                  ? 0
                  : static_cast<int64_t>((static_cast<uint64_t>(size_high) << 32) | size_low);
  const int64_t ticks = Ticks(written);
  // Rounds down for times before 1970 too, where plain division would round towards zero: -1 tick
  // gives second -1, and so does -10000000.
  out->mtime =
      ticks >= 0 ? ticks / win32::kTicksPerSecond : (ticks + 1) / win32::kTicksPerSecond - 1;
  // The whole time since 1970 in nanoseconds, not just the part below a second.
  out->mtime_ns = ticks * 100;
}

std::string_view FinalComponent(std::string_view path) {
  const size_t at = path.find_last_of("\\:");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

}  // namespace

bool FindFiles(std::string_view dir, std::string_view mask, std::vector<DirEntry>* out) {
  out->clear();
  std::string pattern = Resolve(dir.empty() ? std::string_view(".") : dir);
  // "C:" stays without a backslash, since adding one would turn the drive's current directory into
  // its root.
  if (pattern.back() != '\\' && pattern.back() != ':') pattern += '\\';
  pattern += mask;
  WIN32_FIND_DATAA found;
  HANDLE search =
      FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty answer is no failure; a missing or unreadable directory is.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || win32::Fail(error);
  }
  do {
    std::string_view name = found.cFileName;
    // In a do-while loop `continue` still runs the condition, so the search moves on to the next
    // entry.
    if (name == "." || name == "..") continue;
    DirEntry entry;
    Fill(name, found.dwFileAttributes, found.ftLastWriteTime, found.nFileSizeHigh,
         found.nFileSizeLow, &entry);
    out->push_back(std::move(entry));
  } while (FindNextFileA(search, &found));
  // Read before FindClose, which may overwrite it. Any end other than ERROR_NO_MORE_FILES is a
  // failure, though `out` keeps the entries found so far.
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES || win32::Fail(error);
}

bool Stat(std::string_view path, DirEntry* out) {
  std::string real = Resolve(path);
  while (real.size() > 3 && real.back() == '\\') real.pop_back();
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (real.empty() || !GetFileAttributesExA(real.c_str(), GetFileExInfoStandard, &data)) {
    return win32::Fail(real.empty() ? ERROR_FILE_NOT_FOUND : GetLastError());
  }
  // For a root such as "C:\" the final component, and so the name, is empty.
  Fill(FinalComponent(real), data.dwFileAttributes, data.ftLastWriteTime, data.nFileSizeHigh,
       data.nFileSizeLow, out);
  return true;
}

}  // namespace tessera::platform
