// files_bbs_dedupe.h -- older entries of a file kept, later ones dropped, in a FILES.BBS list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::toss {

// The first word of `line` (upper-cased) when it can start an entry: it ends before column
// `start_column` (STARTFILESBBS), that is the 1-based column just after the word is smaller
// than `start_column`; otherwise empty.
std::string EntryWord(std::string_view line, int start_column);

// `lines` without the later entries of `file_name` (upper case): every line up to and
// including the file's first entry (the first line whose EntryWord is the name) is kept;
// after it, a line whose first word is the name starts a later entry, which is dropped with
// every following line whose first word ends at or after `start_column` (its continuation
// lines). An empty or blank line ends a dropped entry and is kept. All other lines are kept.
std::vector<std::string> DropLaterEntries(const std::vector<std::string>& lines,
                                          std::string_view file_name, int start_column);

}  // namespace tessera::toss
