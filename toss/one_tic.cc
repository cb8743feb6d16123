// one_tic.cc -- tossing one TIC of the inbound, from reading it to its distribution.
#include "toss/one_tic.h"

#include "platform/fs.h"
#include "platform/signals.h"
#include "support/address.h"
#include "support/copy.h"
#include "support/link_copy.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/accepted_tic.h"
#include "toss/hatch_match.h"
#include "toss/missing_file.h"
#include "toss/new_fileecho.h"
#include "toss/refuse.h"
#include "toss/sender_link.h"
#include "toss/tic_check.h"
#include "toss/tic_reader.h"
#include "toss/toss_reports.h"

namespace tessera::toss {
namespace {

// Takes one listed TIC from reading to its end: left in the inbound, set aside as a duplicate,
// refused, or stored and sent on. TossOneTic wraps the work in a section with Ctrl-Break off and
// hands it to a OneTic, whose Toss reads and checks the TIC and whose Decide acts on the verdict.
// Store moves the file and Keep copies the TIC for the announcer, in that order, and both record
// their progress in the run's journal. The read state and the TIC are shared by these steps, so a
// late failure can still change how the TIC is refused.
bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string::npos; }

// A TIC that stays in the inbound for the next run: its area or file missing, its file
// hidden, or a name that must not build a path.
bool Skipped(const TsSetup& setup, const TicRecord& tic) {
  const std::string file(TextOf(tic.file));
  if (TextOf(tic.area).empty() || file.empty()) return true;
  const bool plain = support::IsPlainFileName(file) && !HasWildcard(file);
  platform::DirEntry entry;
  // Only a plain name is looked up on disk, so an odd one builds no path even for this check.
  if (plain && platform::Stat(InboundFile(setup, file), &entry) && entry.hidden) return true;
  if (!plain) {
    support::Log(
        '!', "Strange filename " + support::ControlToBlanks(file) + " in file field. Tic skipped!");
    return true;
  }
  const std::string_view replaces = TextOf(tic.replaces);
  if (!replaces.empty() && !support::IsPlainFileName(replaces)) {
    support::Log('!', "Strange filename " + support::ControlToBlanks(replaces) +
                          " in replaces field. Tic skipped!");
    return true;
  }
  return false;
}

// A missing file that binkd renamed on receipt is renamed back and the TIC read again.
void TakeRenamedFile(TossRun& run, const ListedTic& listed, const std::set<std::string>& claimed,
                     TicPtr* tic, TicReadState* state) {
  // The search goes by size and CRC, so it is not tried when the listing gave no size or the CRC
  // is to be ignored.
  if (!state->missing_file || listed.size < 0 || (run.setup.ignores & kIgnoreCrc) != 0) return;
  const std::string file(TextOf((*tic)->file));
  const std::string renamed =
      FindRenamedFile(run.setup, file, listed.size, CrcText(**tic), claimed);
  if (renamed.empty() ||
      !platform::RenameFile(InboundFile(run.setup, renamed), InboundFile(run.setup, file))) {
    return;
  }
  support::Log('*', "File " + file + " was received as " + renamed + ", renamed back");
  *tic = ReadTic(run.setup, InboundFile(run.setup, listed.name), Verbose::kNo, state);
}

class OneTic {
 public:
  OneTic(TossRun& run, const ListedTic& listed, const std::set<std::string>& claimed)
      : run_(run), setup_(run.setup), listed_(listed), claimed_(claimed) {}

  void Toss();

 private:
  uint16_t Verdict();
  void Decide(uint16_t verdict);
  bool Store(const FileechoSnapshot& snapshot);
  bool Keep();

  TossRun& run_;
  TsSetup& setup_;
  const ListedTic& listed_;
  const std::set<std::string>& claimed_;
  TicReadState state_;
  TicPtr tic_;
  bool local_hatch_ = false;
};

void OneTic::Toss() {
  const std::string& name = listed_.name;
  run_.status.SetTicName(name);
  // Set before the read, because ReadTic gets the same state.
  state_.local_hatch = NamedInHatch(setup_, name);
  tic_ = ReadTic(setup_, InboundFile(setup_, name), Verbose::kYes, &state_);
  if (Skipped(setup_, *tic_)) return;
  // Comes after Skipped, so the name the file is renamed to is known to be plain and free of
  // wildcards.
  TakeRenamedFile(run_, listed_, claimed_, &tic_, &state_);
  if (state_.missing_file && StillWaiting(setup_, name)) {
    support::Log('!', "Waiting " + std::string(TextOf(tic_->file)) + " file. Tic skipped.");
    return;
  }
  run_.status.BeforeTic(*tic_);
  if (!state_.error_text.empty()) support::Log('!', "Error: " + state_.error_text);
  run_.status.Update(*tic_, state_.error_text, Checked::kNo);
  if (state_.missing_file || state_.read_error) return Decide(kTossError);

  uint16_t verdict =
      CheckTic(setup_, run_.fileechos.Find(setup_, TextOf(tic_->area)), *tic_, state_.local_hatch);
  local_hatch_ = MatchesHatch(setup_, *tic_);
  // A matching local hatch overrides any other refusal, but it can't replace a fileecho that does
  // not exist.
  if (local_hatch_ && verdict != kUnknownFileecho) verdict = kAccepted;
  run_.status.Update(*tic_, ReasonText(verdict, *tic_), Checked::kYes);
  // Tested before a fileecho is created, so a duplicate for an unknown area adds nothing to the
  // config.
  if (run_.dupes.IsDuplicate(*tic_)) return SetAsideDuplicate(run_, *tic_, name);
  if (verdict == kUnknownFileecho && tic_->from != nullptr &&
      support::FindLink(setup_.links, support::ToStored(*tic_->from)) != nullptr) {
    // On failure the verdict stays unknown fileecho, and Decide refuses the TIC with it.
    if (CreateFileecho(setup_, *tic_)) {
      verdict = kAccepted;
      run_.status.Update(*tic_, "Create fileecho " + std::string(TextOf(tic_->area)), Checked::kNo);
      run_.new_fileechos.push_back(NewFileechoEntry(name, *tic_));
    } else {
      state_.read_error = true;
    }
  }
  Decide(verdict);
}

// Refused, or stored and sent on; a failed store or announce copy refuses it after all.
void OneTic::Decide(uint16_t verdict) {
  // Runs at most twice: a failed Store or Keep sets the verdict to a toss error, and the second
  // pass then refuses.
  for (;;) {
    // Looked up again instead of passed in, because CreateFileecho may have added the record since
    // the check.
    const TsFileecho* fileecho = run_.fileechos.Find(setup_, TextOf(tic_->area));
    if (fileecho == nullptr) verdict = kUnknownFileecho;
    if (verdict != kAccepted)
      return Refuse(run_, *tic_, listed_.name, verdict, state_.missing_file);
    FileechoSnapshot snapshot = TakeSnapshot(*fileecho);
    if (Store(snapshot) && Keep()) {
      return FinishAcceptedTic(run_, tic_.get(), &snapshot, Resumed::kNo);
    }
    if (run_.out_of_room) return;  // the TIC waits in the inbound, not in the bad directory
    verdict = kTossError;
  }
}

bool OneTic::Store(const FileechoSnapshot& snapshot) {
  JournalState head;
  head.tic_name = listed_.name;
  head.area = TextOf(tic_->area);
  head.file = TextOf(tic_->file);
  head.crc = CrcText(*tic_);
  head.size = tic_->size;
  head.destination = support::JoinPath(snapshot.path, head.file);
  head.local_hatch = local_hatch_;
  // The journal entry is opened before the file moves, so it already names source and destination
  // if the run stops during the move.
  run_.journal.Begin(head);
  // Cleared so that the full-disk test below speaks of this copy and not of an earlier error.
  platform::ClearLastError();
  support::Copy(InboundFile(setup_, head.file), head.destination, TextOf(tic_->replaces),
                support::CopyMode::kMove, support::Overwrite::kNo,
                SenderLinkFlags(setup_, *tic_, local_hatch_), run_.copy);
  if (support::CopyFailed()) {
    support::ClearCopyFailed();
    state_.read_error = true;
    run_.journal.Finish();
    if (platform::LastErrorIsFullDisk()) StopForRoom(run_, "store " + head.file);
    return false;
  }
  ++run_.status.counters().stored;
  run_.journal.Stored();
  return true;
}

// The TIC is copied for the announcer; the inbound keeps it until its work is done.
bool OneTic::Keep() {
  platform::ClearLastError();
  support::Copy(InboundFile(setup_, listed_.name),
                support::JoinPath(TextOf(setup_.announce_dir), listed_.name), "",
                support::CopyMode::kCopy, support::Overwrite::kYes, "", run_.copy);
  if (support::CopyFailed() && platform::LastErrorIsFullDisk()) {
    // The file is stored: its journal waits with the TIC for a run with room.
    support::ClearCopyFailed();
    // Suspended and not finished: the file has left the inbound already, and the entry is what
    // lets a later run go on from there.
    run_.journal.Suspend();
    StopForRoom(run_, "keep " + listed_.name + " for the announcer");
    return false;
  }
  if (support::CopyFailed()) {
    // Takes back the count made in Store, since the TIC is now going to be refused.
    --run_.status.counters().stored;
    support::ClearCopyFailed();
    // Store has moved the file away, so Refuse must not look for it in the inbound.
    state_.missing_file = true;
    state_.read_error = false;
    run_.journal.Finish();
    return false;
  }
  run_.journal.Kept();
  return true;
}

}  // namespace

void TossOneTic(TossRun& run, const ListedTic& listed, int index, int count,
                const std::set<std::string>& claimed) {
  platform::SetBreakEnabled(false);
  support::Log('D', "Ctrl-Break disabled.");
  support::Log('*', std::string(49, '*'));
  support::Log('*', "Tossing " + support::Upper(InboundFile(run.setup, listed.name)) + " (" +
                        std::to_string(index) + "/" + std::to_string(count) + ")");
  OneTic(run, listed, claimed).Toss();
  // A copy failure still marked here would otherwise be taken for one of the next TIC.
  support::ClearCopyFailed();
  platform::SetBreakEnabled(true);
  support::Log('D', "Ctrl-Break restored.");
}

}  // namespace tessera::toss
