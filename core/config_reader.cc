// config_reader.cc -- reads TESSERA.CFG and its INCLUDE files into the configuration line list.
#include "core/config_reader.h"

#include <vector>

#include "core/library_state.h"
#include "core/messages.h"
#include "platform/fs.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::core {
namespace {

// One file read into the list, and the file whose INCLUDE line brought it in.
struct Chunk {
  std::string identity;  // resolved, upper-cased path
  int parent;            // -1 for the main file
};

class Reader {
 public:
  explicit Reader(ConfigReadResult* result) : result_(result) {}

  void NoteTime(const std::string& path) {
    platform::DirEntry entry;
    if (platform::Stat(path, &entry) && !entry.is_directory &&
        entry.mtime_ns > result_->newest_time_ns) {
      result_->newest_time_ns = entry.mtime_ns;
    }
  }

  // Appends the non-empty lines of `path` as a chunk included by `parent`. False when the
  // file cannot be opened; a directory (an INCLUDE without a name names the home) is no
  // file, though POSIX would open it.
  bool Append(const std::string& path, int parent) {
    if (platform::DirectoryExists(path)) return false;
    support::TextFile file;
    if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) return false;
    int chunk = static_cast<int>(chunks_.size());
    chunks_.push_back({Identity(path), parent});
    // The lines live in the record arena; the lines of one file share one file name.
    RecordArena& arena = State().arena;
    char* file_name = arena.CopyText(path);
    std::string line;
    while (file.ReadLine(&line)) {
      if (line.empty()) continue;
      if (result_->lines == nullptr) result_->lines = support::NewList();
      auto* record = arena.New<TsConfigLine>();
      record->text = arena.CopyText(line);
      record->file = file_name;
      support::ListAppend(result_->lines, record);
      chunk_of_line_.push_back(chunk);
    }
    support::CloseText(support::DeleteAfter::kNo, &file);
    return true;
  }

  // True when `path` is the file of `chunk` or of one of the chunks that included it.
  bool InChain(const std::string& path, int chunk) const {
    std::string identity = Identity(path);
    for (int at = chunk; at >= 0; at = chunks_[static_cast<std::size_t>(at)].parent) {
      if (chunks_[static_cast<std::size_t>(at)].identity == identity) return true;
    }
    return false;
  }

  int ChunkOfLine(int32_t index) const { return chunk_of_line_[static_cast<std::size_t>(index)]; }

 private:
  static std::string Identity(const std::string& path) { return support::Upper(platform::Resolve(path)); }

  ConfigReadResult* result_;
  std::vector<Chunk> chunks_;
  std::vector<int> chunk_of_line_;
};

// True when the first word of `text` is INCLUDE, in any case; most lines are not, and
// are told apart without copying them.
bool StartsWithInclude(std::string_view text) {
  constexpr std::string_view kInclude = "INCLUDE";
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos || text.size() - start < kInclude.size()) return false;
  if (text.size() - start > kInclude.size() && text[start + kInclude.size()] != ' ') return false;
  return support::Upper(text.substr(start, kInclude.size())) == kInclude;
}

std::string IncludePath(const std::string& home, const std::string& name) {
  std::string native = platform::NativeSeparators(name);
  if (native.find(platform::Separator()) != std::string::npos) return native;
  return support::JoinPath(home, native);
}

}  // namespace

ConfigReadResult ReadConfigFiles(const std::string& home) {
  ConfigReadResult result;
  Reader reader(&result);
  std::string main_path = support::JoinPath(home, "TESSERA.CFG");
  reader.NoteTime(main_path);
  if (!reader.Append(main_path, -1)) {
    ConsoleMessage("CORE.DLL: Error open main config file: " + main_path);
    return result;
  }
  result.main_file_read = true;
  // The list grows while it is walked: included lines are appended at its end.
  for (int32_t i = 0; i < support::ListCount(result.lines); ++i) {
    const auto* line = static_cast<const TsConfigLine*>(support::ListItem(result.lines, i));
    if (!StartsWithInclude(line->text)) continue;
    support::Words words(line->text);
    words.First();
    std::string name = words.Next();
    std::string path = IncludePath(home, name);
    if (reader.InChain(path, reader.ChunkOfLine(i))) {
      ConsoleMessage("CORE.DLL: Include cycle, file not read again: " + path);
      continue;
    }
    reader.NoteTime(path);
    if (!reader.Append(path, reader.ChunkOfLine(i))) ConsoleMessage("CORE.DLL: Error open include file: " + path);
  }
  return result;
}

}  // namespace tessera::core
