// files_bbs_dedupe.cc -- older entries of a file kept, later ones dropped, in a FILES.BBS list.
#include "toss/files_bbs_dedupe.h"

#include "support/text.h"

namespace tessera::toss {
namespace {

struct FirstWord {
  std::string word;     // upper case, empty for a blank line
  size_t column_after;  // 1-based column just after it
};

FirstWord FirstWordOf(std::string_view line) {
  support::Words words(line);
  FirstWord first;
  first.word = words.First();
  first.column_after = words.position() + 1;
  return first;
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
