// descriptions.cc -- FILES.BBS entry lines and extracted description files.
#include "support/descriptions.h"

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::support {
namespace {

constexpr std::size_t kNameColumns = 12;
constexpr std::size_t kSizeColumns = 8;

}  // namespace

bool FormatEntry(std::string_view format, int64_t size, std::string_view description,
                 std::string_view file_name, std::string* line) {
  if (format.empty()) return false;
  std::string result;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '@') {
      result += format[i++];
      continue;
    }
    // The macro word runs to the next "@" (which belongs to it) or blank (which does not).
    std::size_t end = format.find_first_of("@ ", i + 1);
    if (end == std::string_view::npos) end = format.size();
    std::size_t next = end < format.size() && format[end] == '@' ? end + 1 : end;
    std::string key(1, '@');
    key += Upper(format.substr(i + 1, end - i - 1));
    key += '@';
    if (key == "@FILE@" || key == "@F@") {
      result += FieldLeft(file_name, kNameColumns);
    } else if (key == "@DESCRIPTION@" || key == "@D@") {
      result += description;
    } else if (key == "@SIZE@" || key == "@S@") {
      result += PadLeft(std::to_string(size), kSizeColumns);
    } else {
      result += format.substr(i, next - i);  // unknown: copied as written
    }
    i = next;
  }
  *line = Cut255(result);
  return true;
}

std::vector<std::string> ReadDescriptionFile(std::string_view path, std::string_view temp_dir) {
  std::vector<std::string> lines;
  std::string directory = DirectoryOf(path);
  std::vector<platform::DirEntry> entries;
  if (!platform::FindFiles(directory.empty() ? "." : directory, FileNameOf(path), &entries)) {
    return lines;
  }
  const platform::DirEntry* found = nullptr;
  // The search takes read-only, system and archive files, never hidden ones.
  for (const platform::DirEntry& entry : entries) {
    if (!entry.is_directory && !entry.hidden) {
      found = &entry;
      break;
    }
  }
  if (found == nullptr) return lines;
  std::string extracted = JoinPath(temp_dir, found->name);
  TextFile file;
  if (!OpenText(CreateIfMissing::kNo, TextMode::kRead, extracted, &file)) {
    Log('!', "Error open file for read: " + extracted);
    return lines;
  }
  std::string line;
  while (file.ReadLine(&line)) lines.push_back(line);
  CloseText(DeleteAfter::kNo, &file);
  return lines;
}

}  // namespace tessera::support
