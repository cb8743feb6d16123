// line_file.cc -- appending lines without ever leaving half a line in the file.
#include "plugins/binkley/line_file.h"

#include <algorithm>

#include "plugins/binkley/flow_lines.h"

namespace tessera::binkley {
namespace {

// A flow-file line names one path; this much of the file's end holds its last line.
constexpr int64_t kTail = 4096 + 16;

bool Failed(std::string* error) {
  *error = platform::LastErrorText();
  return false;
}

// The last line of `tail`, the end of a file; empty when `whole` is false and the line
// may begin before it.
std::string LastLineOf(std::string_view tail, bool whole) {
  if (tail.ends_with('\n')) tail.remove_suffix(1);
  if (tail.ends_with('\r')) tail.remove_suffix(1);
  const std::size_t start = tail.rfind('\n');
  if (start == std::string_view::npos && !whole) return {};
  return std::string(tail.substr(start == std::string_view::npos ? 0 : start + 1));
}

}  // namespace

bool LineFile::Open(std::string_view path, std::string* error) {
  if (!file_.Open(path, platform::OpenMode::kAppend)) return Failed(error);
  size_ = file_.Size();
  const int64_t start = std::max<int64_t>(size_ - kTail, 0);
  std::string tail(static_cast<std::size_t>(std::max<int64_t>(size_ - start, 0)), '\0');
  if (size_ < 0 || file_.ReadAt(start, tail.data(), size_ - start) != size_ - start) {
    Failed(error);
    file_.Close();
    return false;
  }
  ends_with_line_end_ = tail.empty() || tail.back() == '\n';
  last_line_ = LastLineOf(tail, start == 0);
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
  if (!lines.empty()) last_line_ = lines.back();
  return true;
}

bool LineFile::Sync(std::string* error) { return file_.Sync() || Failed(error); }

bool LineFile::Close(std::string* error) { return file_.Close() || Failed(error); }

}  // namespace tessera::binkley
