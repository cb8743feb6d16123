// duplicate_notice.cc -- what the toss says and writes about a duplicate it moves aside.
#include "toss/duplicate_notice.h"

#include "support/dates.h"
#include "support/log_sink.h"
#include "toss/tic_writer.h"

namespace tessera::toss {

// Composes the texts that report a duplicate from its TIC record, and adds the reason line to the
// TIC file itself.
DuplicateNotice DescribeDuplicate(const TicRecord& tic) {
  std::string file(TextOf(tic.file));
  std::string from = PrintedAddress(tic.from);
  return DuplicateNotice{"Duplicate file " + file + ". Tic moved to DupeDir.",
                         "Duplicate file " + file, "#D01: Dupefile (" + from + ")"};
}

bool MarkDuplicateTic(std::string_view moved_tic, std::string_view tic_name) {
  // The append needs the path the TIC has now, while the message on failure names it by
  // `tic_name`.
  if (AppendTicLine(moved_tic,
                    "Reason: Dupefile. Now Time is " + support::CurrentTimeValueText())) {
    return true;
  }
  support::Log('*', "Unable open tic file " + std::string(tic_name) + " for updating");
  return false;
}

}  // namespace tessera::toss
