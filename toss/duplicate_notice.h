// duplicate_notice.h -- what the toss says and writes about a duplicate it moves aside.
//
// The toss counts the duplicate, logs `log_line` (mark "!"), shows `reason` in the status
// record, moves the file and the TIC to the duplicate directory, then marks the moved TIC
// and, when that worked, enters it in the bad-TIC report with `report_text`.
#pragma once

#include <string>
#include <string_view>

#include "toss/tic_record.h"

namespace tessera::toss {

struct DuplicateNotice {
  std::string log_line;     // "Duplicate file <file>. Tic moved to DupeDir."
  std::string reason;       // "Duplicate file <file>"
  std::string report_text;  // "#D01: Dupefile (<from address with point>)"
};
DuplicateNotice DescribeDuplicate(const TicRecord& tic);

// Appends "Reason: Dupefile. Now Time is <current time value>" to the moved TIC at
// `moved_tic` (never creating it). False after logging "Unable open tic file <tic_name>
// for updating" (mark "*").
bool MarkDuplicateTic(std::string_view moved_tic, std::string_view tic_name);

}  // namespace tessera::toss
