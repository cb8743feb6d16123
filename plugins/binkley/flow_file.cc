// flow_file.cc -- appending to a flow file without ever leaving half a line in it.
#include "plugins/binkley/flow_file.h"

#include "platform/fs.h"
#include "plugins/binkley/flow_lines.h"

namespace tessera::binkley {
namespace {

// True when the file is empty or ends with a line end. The file is positioned at its end.
bool EndsWithLineEnd(platform::File& file, int64_t size) {
  char last = '\n';
  if (size > 0 && (!file.Seek(size - 1) || file.Read(&last, 1) != 1)) last = 0;
  file.Seek(size);
  return last == '\n';
}

}  // namespace

bool AppendToFlowFile(std::string_view path, const std::vector<std::string>& lines,
                      std::string* error) {
  platform::File file;
  bool opened = platform::FileExists(path) ? file.Open(path, platform::OpenMode::kReadWrite)
                                           : file.Open(path, platform::OpenMode::kAppend);
  if (!opened) {
    *error = platform::LastErrorText();
    return false;
  }
  int64_t old_size = file.Size();
  std::string text;
  if (!EndsWithLineEnd(file, old_size)) text += kLineEnd;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  if (old_size < 0 || !file.Seek(old_size) || !file.Write(text) || !file.Sync()) {
    *error = platform::LastErrorText();
    if (old_size >= 0) file.Truncate(old_size);
    file.Close();
    return false;
  }
  if (!file.Close()) {
    *error = platform::LastErrorText();
    return false;
  }
  return true;
}

}  // namespace tessera::binkley
