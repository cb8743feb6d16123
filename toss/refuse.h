// refuse.h -- moving a refused or duplicate TIC and its file aside, with their reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toss/tic_record.h"
#include "toss/toss_journal.h"
#include "toss/toss_run.h"

namespace tessera::toss {

// The line added to a refused TIC and the report text of its bad-TIC entry, for `verdict`
// and the TIC's from address printed with point. No line for kTossError and
// kUnknownFileecho, no entry for kUnknownFileecho (empty texts). `now` is the time value.
struct RefusalTexts {
  std::string reason_line;
  std::string report_text;
};
RefusalTexts RefusalTextsOf(uint16_t verdict, std::string_view from, std::string_view now);

// Moves the file (unless `missing_file`) and the TIC into the bad directory, counts the
// TIC as bad, adds the reason line to the moved TIC and its entry to the bad-TIC report,
// then erases what is left of both in the inbound, unless a move failed.
void Refuse(TossRun& run, const TicRecord& tic, std::string_view tic_name, uint16_t verdict,
            bool missing_file);

// Counts the duplicate, moves the file (when it is in the inbound) and the TIC into the
// duplicate directory, marks the moved TIC and enters it in the bad-TIC report.
void SetAsideDuplicate(TossRun& run, const TicRecord& tic, std::string_view tic_name);

// Both keep a journal (TOSS.JNL with "ASIDE") while their files move. Finishes the one a
// killed run left: a TIC still in the inbound follows its file, with the verdict it had.
void ResumeSetAside(TossRun& run, const JournalState& state);

}  // namespace tessera::toss
