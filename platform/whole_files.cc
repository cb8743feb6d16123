// whole_files.cc -- whole files read, copied and tested for, through File and Stat alone.
#include "platform/file_replace.h"
#include "platform/fs.h"

namespace tessera::platform {

bool FileExists(std::string_view path) {
  DirEntry entry;
  return Stat(path, &entry) && !entry.is_directory;
}

bool DirectoryExists(std::string_view path) {
  DirEntry entry;
  return Stat(path, &entry) && entry.is_directory;
}

bool ReadWholeFile(std::string_view path, std::string* contents) {
  File file;
  if (!file.Open(path, OpenMode::kRead)) return false;
  contents->clear();
  char buffer[65536];
  for (;;) {
    int64_t n = file.Read(buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) return true;
    contents->append(buffer, static_cast<size_t>(n));
  }
}

bool CopyFileContents(std::string_view source, std::string_view target) {
  File from, to;
  if (!from.Open(source, OpenMode::kRead) || !to.Open(target, OpenMode::kCreate)) return false;
  char buffer[65536];
  for (;;) {
    int64_t n = from.Read(buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) return to.Close();
    if (!to.Write(buffer, n)) return false;
  }
}

}  // namespace tessera::platform
