// files_bbs_entry.cc -- the lines that describe a stored file in a FILES.BBS list.
#include "toss/files_bbs_entry.h"

#include "support/descriptions.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::toss {
namespace {

// Builds a file's entry from its TIC: a first line with name and description, then one indented
// line for each further long description line. The TIC is changed on the way, so the caller's
// record keeps the upper-cased name and any automatic description.
std::string EntryLine(const TsSetup& setup, const TicRecord& tic, std::string_view description) {
  const std::string text = support::ControlToBlanks(description);
  const std::string file = support::ControlToBlanks(TextOf(tic.file));
  std::string line = file + " " + text;
  support::FormatEntry(TextOf(setup.format_files_bbs), tic.size, text, file, &line);
  return support::Cut255(line);
}

}  // namespace

std::vector<std::string> FilesBbsEntry(const TsSetup& setup, TicRecord* tic) {
  // Done first because EntryLine takes the name from the record.
  tic->file = ReplaceText(tic->file, support::Upper(TextOf(tic->file)));
  const int32_t long_lines = support::ListCount(tic->long_description);
  if (long_lines == 0 && TextOf(tic->description).empty()) {
    tic->description = ReplaceText(tic->description, kAutomaticDescription);
  }
  std::vector<std::string> lines;
  if (long_lines == 0) {
    lines.push_back(EntryLine(setup, *tic, TextOf(tic->description)));
    return lines;
  }
  auto long_line = [&](int32_t i) {
    return TextOf(static_cast<const char*>(support::ListItem(tic->long_description, i)));
  };
  // With long lines present, the short description is not used.
  lines.push_back(EntryLine(setup, *tic, long_line(0)));
  // With a start column of 14 the text begins at column 15, so DropLaterEntries takes these lines
  // as continuations.
  const std::string indent(setup.start_files_bbs, ' ');
  for (int32_t i = 1; i < long_lines; ++i) {
    lines.push_back(support::Cut255(indent + support::ControlToBlanks(long_line(i))));
  }
  return lines;
}

}  // namespace tessera::toss
