// passthrough.cc -- passtrou.dat: the stored files of passthrough fileechos, for PURGE.
#include "toss/passthrough.h"

#include <string>

#include "support/file_access.h"
#include "support/text.h"
#include "toss/toss_run.h"

namespace tessera::toss {
namespace {

// Keeps a text list of passthrough files in the home directory, one line per file, and looks a
// line up again. The writer and the lookup both build their line here, so area and file names that
// differ only in case give equal lines.
std::string LineOf(const FileechoSnapshot& snapshot, const TicRecord& tic) {
  return support::Upper(snapshot.name) + " " + support::Upper(TextOf(tic.file));
}

}  // namespace

bool RecordPassthrough(const TsSetup& setup, const FileechoSnapshot& snapshot,
                       const TicRecord& tic) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kYes, support::TextMode::kAppend,
                         HomeFile(setup, "passtrou.dat"), &file)) {
    return false;
  }
  const bool written = file.WriteLine(LineOf(snapshot, tic));
  // Closing comes first in the condition, so the file is closed even when the write failed.
  return support::CloseText(support::DeleteAfter::kNo, &file) && written;
}

bool PassthroughRecorded(const TsSetup& setup, const FileechoSnapshot& snapshot,
                         const TicRecord& tic) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead,
                         HomeFile(setup, "passtrou.dat"), &file)) {
    // A list that cannot be opened, as before the first record, counts as not holding the line.
    return false;
  }
  const std::string wanted = LineOf(snapshot, tic);
  bool found = false;
  std::string line;
  while (!found && file.ReadLine(&line)) found = line == wanted;
  support::CloseText(support::DeleteAfter::kNo, &file);
  return found;
}

}  // namespace tessera::toss
