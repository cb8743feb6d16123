// files_bbs_dedupe.cc -- older entries of a file kept, later ones dropped, in a FILES.BBS list.
#include "toss/files_bbs_dedupe.h"

#include "support/text.h"

namespace tessera::toss {
namespace {

struct FirstWord {
  std::string word;     // upper case, empty for a blank line
  size_t column_after;  // 1-based column just after it
};

// As support's Words takes it: blanks separate words, the word is upper-cased.
FirstWord FirstWordOf(std::string_view line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {std::string(), line.size() + 1};
  size_t end = line.find(' ', start);
  if (end == std::string_view::npos) end = line.size();
  return {support::Upper(line.substr(start, end - start)), end + 1};
}

bool EndsBefore(const FirstWord& first, int start_column) {
  return start_column > 0 && first.column_after < static_cast<size_t>(start_column);
}

}  // namespace

std::string EntryWord(std::string_view line, int start_column) {
  FirstWord first = FirstWordOf(line);
  return EndsBefore(first, start_column) ? first.word : std::string();
}

std::vector<std::string> DropLaterEntries(const std::vector<std::string>& lines,
                                          std::string_view file_name, int start_column) {
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  bool first_entry_seen = false;
  bool dropping = false;
  for (const std::string& line : lines) {
    const FirstWord first = FirstWordOf(line);
    if (!first_entry_seen) {
      kept.push_back(line);
      first_entry_seen = first.word == file_name && EndsBefore(first, start_column);
      continue;
    }
    if (dropping && !first.word.empty() && !EndsBefore(first, start_column)) continue;
    dropping = first.word == file_name;
    if (!dropping) kept.push_back(line);
  }
  return kept;
}

}  // namespace tessera::toss
