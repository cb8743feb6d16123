// refuse.cc -- moving a refused or duplicate TIC and its file aside, with their reports.
#include "toss/refuse.h"

#include "platform/fs.h"
#include "support/copy.h"
#include "support/dates.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/duplicate_notice.h"
#include "toss/tic_check.h"
#include "toss/tic_reader.h"
#include "toss/tic_writer.h"
#include "toss/toss_reports.h"

namespace tessera::toss {
namespace {

// Moves inbound + name into `directory`, replacing a file of that name there.
void MoveInto(TossRun& run, std::string_view name, const std::string& directory) {
  // No result is returned here; Refuse learns of a failed move afterwards through CopyFailed.
  support::Copy(InboundFile(run.setup, name), support::JoinPath(directory, name), "",
                support::CopyMode::kMove, support::Overwrite::kYes, "", run.copy);
}

// The journal of a TIC about to be moved into `directory`.
void BeginSetAside(TossRun& run, const TicRecord& tic, std::string_view tic_name,
                   const std::string& directory, std::string aside) {
  // The state must be complete before Begin, as it is what a later run has to go on: the TIC's
  // name to find it again, and `aside`, which is either "DUPE" or the verdict as a decimal number.
  JournalState head;
  head.tic_name = tic_name;
  head.area = TextOf(tic.area);
  head.file = TextOf(tic.file);
  head.crc = CrcText(tic);
  head.size = tic.size;
  head.destination = support::JoinPath(directory, head.file);
  head.aside = std::move(aside);
  run.journal.Begin(head);
}

std::string Violation(std::string_view code, std::string_view from) {
  return std::string(code) + ": Security Violation (" + std::string(from) + ")";
}

}  // namespace

// The texts depend only on the arguments, with the time passed in. Two blanks set the time apart:
// a wrong password from 9:999/58.0 at 123 gives "Reason: Bad password from 9:999/58.0  123" and
// "#S04: Security Violation (9:999/58.0)".
RefusalTexts RefusalTextsOf(uint16_t verdict, std::string_view from, std::string_view now) {
  const std::string f(from);
  const std::string n(now);
  switch (verdict) {
    case kNotLinked:
      return {"Reason: Link (" + f + ") don't have connect on this fileecho  " + n,
              Violation("#S01", f)};
    case kUnknownLink:
      return {"Reason: Uplink (" + f + ") is unknown  " + n, Violation("#S02", f)};
    case kLowSecurity:
      return {"Reason: Uplink (" + f + ") have too small send security  " + n,
              Violation("#S03", f)};
    case kWrongPassword:
      return {"Reason: Bad password from " + f + "  " + n, Violation("#S04", f)};
    case kWrongCrc:
      return {"Reason: Bad crc code from " + f + "  " + n, Violation("#S05", f)};
    case kWrongSize:
      return {"Reason: Bad size code from " + f + "  " + n, Violation("#S06", f)};
    case kFileMissing:
      return {"Reason: File not found from " + f + "  " + n, Violation("#S07", f)};
    case kReplaceRefused:
      return {"Reason: Replace error!  " + n, Violation("#S08", f)};
    case kUnknownFileecho:
      return {};
    default:
      // kTossError ends here, as does a verdict without a case of its own: it gets a report text
      // but no line in the TIC.
      return {"", "Unknown?! (" + f + ")"};
  }
}

void Refuse(TossRun& run, const TicRecord& tic, std::string_view tic_name, uint16_t verdict,
            bool missing_file) {
  support::Log('!', "Copying to BadDir.");
  const std::string bad = BadDirectory(run.setup);
  const std::string file(TextOf(tic.file));
  // The journal opens before the first move, so a run killed between the moves leaves a record for
  // ResumeSetAside.
  BeginSetAside(run, tic, tic_name, bad, std::to_string(verdict));
  if (!missing_file) MoveInto(run, file, bad);
  ++run.status.counters().bad;
  run.status.Update(tic, "Bad file " + file + ". Tic and file moved to BadDir", Checked::kNo);
  // The TIC follows its file. While it is still in the inbound, the work counts as unfinished and
  // can be resumed from it.
  MoveInto(run, tic_name, bad);

  const std::string moved = support::JoinPath(bad, tic_name);
  const RefusalTexts texts =
      RefusalTextsOf(verdict, PrintedAddress(tic.from), support::CurrentTimeValueText());
  // The reason line goes to the moved copy, so this must come after the move. With no line to add,
  // the existence of that copy stands in for a successful append.
  const bool opened = texts.reason_line.empty() ? platform::FileExists(moved)
                                                : AppendTicLine(moved, texts.reason_line);
  if (!opened) {
    support::Log('!', "Unable open tic file for updating");
  } else if (!texts.report_text.empty()) {
    // The entry depends on the step above: a TIC that did not arrive, or could not be extended, is
    // logged but not reported. An unknown fileecho has an empty report text and is left out as
    // well.
    run.bad_tics.push_back(BadTicEntry(tic_name, tic, texts.report_text));
  }

  // This test must precede the erasing, since after a failed move the inbound may hold the sole
  // copy. The journal is finished here too, so the next run does not resume this TIC.
  if (support::CopyFailed()) {
    support::Log('!', "Somewhere error in copying files. Files not deleting!");
    run.journal.Finish();
    return;
  }
  support::Log('I', "Kill files: " + file + " and " + std::string(tic_name));
  // With `missing_file` set, nothing was moved, and a file of that name found in the inbound is
  // erased without a copy.
  support::EraseFile(InboundFile(run.setup, file));
  support::EraseFile(InboundFile(run.setup, tic_name));
  run.journal.Finish();
}

void SetAsideDuplicate(TossRun& run, const TicRecord& tic, std::string_view tic_name) {
  const std::string dupe = DupeDirectory(run.setup);
  BeginSetAside(run, tic, tic_name, dupe, "DUPE");
  const DuplicateNotice notice = DescribeDuplicate(tic);
  ++run.status.counters().duplicates;
  support::Log('!', notice.log_line);
  run.status.Update(tic, notice.reason, Checked::kNo);
  // A duplicate TIC may have come without its file, or a killed run may have moved the file
  // already; then the TIC is moved alone.
  if (platform::FileExists(InboundFile(run.setup, TextOf(tic.file)))) {
    MoveInto(run, TextOf(tic.file), dupe);
  }
  MoveInto(run, tic_name, dupe);
  // The mark is written into the moved TIC, and the report entry is made only when that succeeds.
  if (MarkDuplicateTic(support::JoinPath(dupe, tic_name), tic_name)) {
    run.bad_tics.push_back(BadTicEntry(tic_name, tic, notice.report_text));
  }
  run.journal.Finish();
}

void ResumeSetAside(TossRun& run, const JournalState& state) {
  const std::string tic_path = InboundFile(run.setup, state.tic_name);
  // The old journal is closed first because both ways on, Refuse and SetAsideDuplicate, begin one
  // of their own.
  run.journal.Finish();
  // The TIC moves last: when it is gone, only its mark or reason line may be missing.
  if (!platform::FileExists(tic_path)) return;
  TicReadState read_state;
  // The journal holds just a few fields, so the full record is read again from the TIC in the
  // inbound.
  TicPtr tic = ReadTic(run.setup, tic_path, Verbose::kNo, &read_state);
  if (state.aside == "DUPE") return SetAsideDuplicate(run, *tic, state.tic_name);
  const int64_t verdict = support::TextToNumber(state.aside);
  // A number outside 0 to 65535, such as 70000, does not fit a verdict and becomes kTossError.
  // Whether the file is missing is asked of the inbound anew: if the killed run had moved it, it
  // is gone from there and must not be moved again.
  Refuse(run, *tic, state.tic_name, verdict < 0 || verdict > UINT16_MAX ? kTossError : verdict,
         !platform::FileExists(InboundFile(run.setup, state.file)));
}

}  // namespace tessera::toss
