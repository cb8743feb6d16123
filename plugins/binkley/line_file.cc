// line_file.cc -- appending lines without ever leaving half a line in the file.
#include "plugins/binkley/line_file.h"

#include "plugins/binkley/flow_lines.h"

namespace tessera::binkley {
namespace {

bool Failed(std::string* error) {
  *error = platform::LastErrorText();
  return false;
}

}  // namespace

bool LineFile::Open(std::string_view path, std::string* error) {
  if (!file_.Open(path, platform::OpenMode::kAppend)) return Failed(error);
  size_ = file_.Size();
  char last = '\n';
  if (size_ < 0 || (size_ > 0 && (!file_.Seek(size_ - 1) || file_.Read(&last, 1) != 1))) {
    Failed(error);
    file_.Close();
    return false;
  }
  ends_with_line_end_ = last == '\n';
  return true;
}

bool LineFile::Append(const std::vector<std::string>& lines, std::string* error) {
  std::string text;
  if (!ends_with_line_end_) text += kLineEnd;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  if (!file_.Write(text)) {
    Failed(error);
    file_.Truncate(size_);
    return false;
  }
  size_ += static_cast<int64_t>(text.size());
  ends_with_line_end_ = true;
  return true;
}

bool LineFile::Sync(std::string* error) { return file_.Sync() || Failed(error); }

bool LineFile::Close(std::string* error) { return file_.Close() || Failed(error); }

}  // namespace tessera::binkley
