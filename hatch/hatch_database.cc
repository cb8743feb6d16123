// hatch_database.cc -- HATCH.DAT, the files hatched since the last toss.
#include "hatch/hatch_database.h"

#include "support/file_access.h"
#include "support/paths.h"

namespace tessera::hatch {

// Builds the lines of HATCH.DAT and appends them. HatchLine joins its five values with single
// blanks and adds no line end; AppendHatchLine opens the file for one line and closes it again, so
// it holds nothing open between two calls.
std::string HatchLine(int64_t time, std::string_view fileecho, std::string_view file,
                      std::string_view crc, std::string_view tic) {
  std::string line = std::to_string(time);
  for (std::string_view word : {fileecho, file, crc, tic}) {
    line += ' ';
    line += word;
  }
  return line;
}

bool AppendHatchLine(std::string_view home, std::string_view line) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kYes, support::TextMode::kAppend,
                         support::JoinPath(home, "HATCH.DAT"), &file)) {
    return false;
  }
  const bool written = file.WriteLine(line);
  // CloseText stands before && so that the file is closed even when WriteLine failed.
  return support::CloseText(support::DeleteAfter::kNo, &file) && written;
}

}  // namespace tessera::hatch
