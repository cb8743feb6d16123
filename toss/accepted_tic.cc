// accepted_tic.cc -- the work on an accepted TIC after its file is stored, and its resumption.
#include "toss/accepted_tic.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/sync.h"
#include "support/copy.h"
#include "support/crc32.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/distribute.h"
#include "toss/passthrough.h"
#include "toss/refuse.h"
#include "toss/sender_link.h"
#include "toss/stored_file.h"
#include "toss/tic_reader.h"

namespace tessera::toss {
namespace {

// The file systems the work of a TIC wrote to.
std::vector<std::string> WrittenDirectories(const TossRun& run, const FileechoSnapshot* snapshot,
                                            std::vector<std::string> tic_directories) {
  // Taken by value and moved, so the caller's list becomes this one without a copy.
  std::vector<std::string> directories = std::move(tic_directories);
  // A setup path may be null when it is not configured; it is skipped, because a std::string must
  // not be built from a null pointer.
  for (const char* directory : {run.setup.home, run.setup.announce_dir, run.setup.outbound,
                                run.setup.outtics, run.setup.inbound}) {
    if (directory != nullptr) directories.push_back(directory);
  }
  directories.push_back(DupeDirectory(run.setup));
  if (snapshot != nullptr) directories.push_back(snapshot->path);
  // unique drops only equal neighbours, so the sort must come first; a directory configured for
  // two purposes is then listed once.
  std::sort(directories.begin(), directories.end());
  directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
  return directories;
}

// The end of an accepted TIC: its work reaches the disk before the TIC leaves the inbound.
void EndAcceptedTic(TossRun& run, const FileechoSnapshot* snapshot,
                    std::vector<std::string> tic_directories) {
  // The done note goes in before the sync and the erase. A run killed after this line leaves a
  // journal with which ResumeJournal comes straight back here, passing no snapshot, and repeats
  // only the sync, the erase and the deletion of the journal.
  run.journal.Done();
  if (!platform::SyncFileSystems(WrittenDirectories(run, snapshot, std::move(tic_directories)))) {
    support::Log('!', "Unable sync the work of " + run.journal.state().tic_name + ": " +
                          platform::LastErrorText());
  }
  // The TIC goes before the journal. In the reverse order a kill between the two would leave a TIC
  // without a journal, and the next run would toss it a second time.
  support::EraseFile(InboundFile(run.setup, run.journal.state().tic_name));
  run.journal.Finish();
}

// Adds the record, writes the base and only then notes the step in the journal, so a kill before
// the note makes the next run do it again. A failure to add or write is logged and the TIC goes
// on.
void UpdateDupeBase(TossRun& run, const TicRecord& tic) {
  if (!run.dupes.Add(&tic)) support::Log('!', "Unable update dupebase");
  if (!run.dupes.Write()) support::Log('!', "Unable write dupebase");
  run.journal.Duplicate();
}

// A killed run may have written the line without reaching the note in the journal. A resumed run
// therefore looks for the line first and writes it only when it is absent; the counter rises only
// when this run wrote it.
void Passthrough(TossRun& run, const TicRecord& tic, const FileechoSnapshot& snapshot,
                 Resumed resumed) {
  const bool recorded = resumed == Resumed::kYes && PassthroughRecorded(run.setup, snapshot, tic);
  if (!recorded && RecordPassthrough(run.setup, snapshot, tic)) ++run.status.counters().passthrough;
  run.journal.Passed();
}

// True when `path` holds `size` bytes with CRC `crc`.
bool Holds(const std::string& path, int32_t size, const std::string& crc) {
  platform::DirEntry entry;
  // The cheap tests come first: the file is read for its CRC only when its size already agrees.
  return platform::Stat(path, &entry) && !entry.is_directory && entry.size == size &&
         support::Hex8(support::FileCrc32(path)) == crc;
}

// Drops the journal and leaves the TIC where it is. The name is read for the log before Finish
// ends the journal.
void Abandon(TossRun& run, const std::string& why) {
  support::Log('!', "Unable resume toss of " + run.journal.state().tic_name + ": " + why);
  run.journal.Finish();
}

// The store of a journal that has none noted: done when the stored file is complete (a
// copy whose source was not deleted yet loses it now), else done again.
bool StoreAgain(TossRun& run, const TicRecord& tic) {
  const JournalState& state = run.journal.state();
  const std::string source = InboundFile(run.setup, state.file);
  if (Holds(state.destination, state.size, state.crc)) {
    // The source is erased only when it is the same file by size and CRC; another file that has
    // since arrived under that name stays.
    if (Holds(source, state.size, state.crc)) support::EraseFile(source);
  } else if (!platform::FileExists(source)) {
    Abandon(run, "file " + state.file + " is missing");
    return false;
  } else if (!support::Copy(source, state.destination, TextOf(tic.replaces),
                            support::CopyMode::kMove, support::Overwrite::kNo,
                            SenderLinkFlags(run.setup, tic, state.local_hatch), run.copy)) {
    // The copy-failed flag outlives the call, so it is cleared here, or a later CopyFailed() would
    // still report this copy.
    support::ClearCopyFailed();
    Abandon(run, "file " + state.file + " cannot be stored");
    return false;
  }
  // Counted also when the killed run had completed the file and nothing was copied now.
  ++run.status.counters().stored;
  run.journal.Stored();
  return true;
}

}  // namespace

// Each journalled step is noted right after it is done, so a kill repeats at most the step it
// interrupted. The caller must have the file stored and the journal open, since the steps read and
// write run.journal.
void FinishAcceptedTic(TossRun& run, TicRecord* tic, FileechoSnapshot* snapshot, Resumed resumed) {
  if (!run.journal.state().dupe) UpdateDupeBase(run, *tic);
  if (snapshot->Passthrough() && !run.journal.state().passed) {
    Passthrough(run, *tic, *snapshot, resumed);
  }
  // These two steps have no note in the journal, so a resumed TIC skips them, even when the kill
  // came before or during one of them.
  if (resumed == Resumed::kNo) {
    run.status.Update(*tic, "", Checked::kNo);
    run.status.AfterTic(*tic);
  }
  // Processing may change the stored file, so its size and CRC are kept in the journal. If a file
  // of 100 bytes grew to 120, ResumeJournal first sets the size to 100 and this branch then
  // replaces it with 120, the size the links must be told.
  if (run.journal.state().processed) {
    tic->size = run.journal.state().processed_size;
    SetCrcText(tic, run.journal.state().processed_crc);
  } else {
    ProcessStoredFile(run.setup, *snapshot, tic, &run.stored_files);
    run.journal.Processed(tic->size, CrcText(*tic));
  }
  // Handed to Distribute to collect directories for the final sync.
  std::vector<std::string> tic_directories;
  if (!Distribute(run, run.journal, *tic, snapshot, &tic_directories)) {
    // The file is stored; its journal and the TIC wait for a run that has room to send it.
    run.journal.Suspend();
    return;
  }
  EndAcceptedTic(run, snapshot, std::move(tic_directories));
}

void ResumeJournal(TossRun& run, const JournalState& state) {
  support::Log('*', "Resuming interrupted toss of " + state.tic_name);
  // Must come before the steps below: Abandon, StoreAgain and EndAcceptedTic take the TIC's name
  // and state from run.journal.
  run.journal.Continue(state);
  if (!state.aside.empty()) return ResumeSetAside(run, state);
  // With the work done the TIC may already be erased, so this comes before the search for it.
  if (state.done) {
    EndAcceptedTic(run, nullptr, {});
    return;
  }
  std::string tic_path = InboundFile(run.setup, state.tic_name);
  // Without the TIC in the inbound its announce copy serves, but only when the journal has it as
  // kept; before that note the copy may be partial or belong to another TIC.
  if (!platform::FileExists(tic_path)) {
    tic_path = support::JoinPath(TextOf(run.setup.announce_dir), state.tic_name);
    if (!state.kept || !platform::FileExists(tic_path)) return Abandon(run, "its tic is gone");
  }
  TicReadState read_state;
  read_state.local_hatch = state.local_hatch;
  TicPtr tic = ReadTic(run.setup, tic_path, Verbose::kNo, &read_state);
  // The journal's CRC and size take the place of what was read from the TIC.
  SetCrcText(tic.get(), state.crc);
  tic->size = state.size;
  run.status.SetTicName(state.tic_name);
  const TsFileecho* fileecho = run.fileechos.Find(run.setup, state.area);
  if (fileecho == nullptr) return Abandon(run, "fileecho " + state.area + " is unknown");
  FileechoSnapshot snapshot = TakeSnapshot(*fileecho);
  // On failure StoreAgain has already logged the reason and ended the journal, so there is nothing
  // left to do.
  if (!state.stored && !StoreAgain(run, *tic)) return;
  if (!state.kept) {
    // Cleared so that the full-disk test below speaks of this copy and not of an earlier error.
    platform::ClearLastError();
    support::Copy(InboundFile(run.setup, state.tic_name),
                  support::JoinPath(TextOf(run.setup.announce_dir), state.tic_name), "",
                  support::CopyMode::kCopy, support::Overwrite::kYes, "", run.copy);
    // Both conditions are read before ClearCopyFailed resets the flag. A full disk suspends the
    // journal instead of ending it, so a later run can take up the TIC at this step.
    const bool no_room = support::CopyFailed() && platform::LastErrorIsFullDisk();
    support::ClearCopyFailed();
    if (no_room) {
      run.journal.Suspend();
      return StopForRoom(run, "keep " + state.tic_name + " for the announcer");
    }
    run.journal.Kept();
  }
  FinishAcceptedTic(run, tic.get(), &snapshot, Resumed::kYes);
}

}  // namespace tessera::toss
