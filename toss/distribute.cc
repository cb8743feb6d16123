// distribute.cc -- sending a stored file on to the links of its fileecho.
#include "toss/distribute.h"

#include <algorithm>

#include "platform/fs.h"
#include "support/address.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "toss/tic_writer.h"

namespace tessera::toss {
namespace {

// Passes a stored file on to the links in a fileecho snapshot. Distribute first empties the slots
// that must not get the file, then may switch the host to receive-only mode, then sends to what is
// left, so the three steps depend on their order. Sending queues the file and then a TIC per link,
// and the journal records the progress after each step, which lets a later run resume in the
// middle of a link. An emptied slot has zone 0, and so does the address made from a null pointer
// here.
TsStoredAddress StoredOf(const TsAddress* address) {
  return address != nullptr ? support::ToStored(*address) : TsStoredAddress{};
}

void Clear(TsStoredAddress* slot) { *slot = TsStoredAddress{}; }

// A TIC that a killed run wrote completely ends with its "Pw" line and the line end.
bool CompleteTic(const std::string& path) {
  std::string contents;
  if (!platform::ReadWholeFile(path, &contents) || !contents.ends_with("\r\n")) return false;
  // The search starts before the final line end, to find the one that precedes the last line. In
  // "Area X\r\nPw \r\n" (13 characters) it starts at 10 and finds 6, so the last line starts at 8.
  // For a bare "\r\n" the subtraction wraps round and the whole text is searched; nothing follows
  // the line end, so the answer is false.
  const std::size_t last = contents.rfind("\r\n", contents.size() - 3);
  const std::size_t start = last == std::string::npos ? 0 : last + 2;
  return contents.compare(start, 3, "Pw ") == 0;
}

// Writes the TIC for `link` and returns its full path; empty after the writer's log line.
std::string WriteLinkTic(TossRun& run, TossJournal& journal, const std::string& link_name,
                         const TsLinkCopy& link, const FileechoSnapshot& snapshot,
                         const TicRecord& tic) {
  std::string path;
  TicWriteContext context;
  context.setup = &run.setup;
  context.mailer_directory = [&run](const TsAddress& from, const TsShortAddress& address) {
    return run.host.TicWriterDirectory(from, address);
  };
  // The name goes to the journal from inside the writer, so a run killed during the writing leaves
  // a path that CompleteTic can judge later.
  context.before_create = [&](const std::string& created) {
    path = created;
    journal.TicName(link_name, created);
  };
  return WriteTic(context, link, snapshot.links, &tic).empty() ? std::string() : path;
}

}  // namespace

int TrapDupes(const TicRecord& tic, LinkTable* links) {
  support::Log('+', "Dupe Trapper started.");
  int dupes = 0;
  const TsStoredAddress from = StoredOf(tic.from);
  for (TsStoredAddress& slot : *links) {
    // Clearing the slot sets its zone to 0, which also ends this loop: a link named twice in the
    // seen-by list is counted once.
    for (int32_t i = 0; slot.zone != 0 && i < support::ListCount(tic.seen_by); ++i) {
      if (!support::SameAddress(
              slot, StoredOf(static_cast<const TsAddress*>(support::ListItem(tic.seen_by, i))))) {
        continue;
      }
      if (!support::SameAddress(slot, from)) {
        ++dupes;
        support::Log('!', "Detected dupe link (" + support::PrintAddress(slot) + ")");
      }
      Clear(&slot);
    }
  }
  // These two are cleared without being counted. The zone is tested again before the second
  // comparison because the first may have emptied the slot.
  const TsStoredAddress origin = StoredOf(tic.origin);
  for (TsStoredAddress& slot : *links) {
    if (slot.zone != 0 && support::SameAddress(slot, origin)) Clear(&slot);
    if (slot.zone != 0 && support::SameAddress(slot, from)) Clear(&slot);
  }
  support::Log('D', "Trapped: " + std::to_string(dupes) + " dupe links");
  support::Log('+', "Dupe Trapper stopped.");
  return dupes;
}

void CheckOutboundSpace(TossRun& run) {
  // Leaving early here keeps the error from being logged again for later TICs.
  if (run.host.ReceiveOnly()) return;
  if (run.host.FreeKilobytes(run.setup.outbound) > run.setup.max_free_outbound) return;
  support::Log('!', "Error! Too small free space for outbound! Switched to receive-only mode!");
  run.host.SwitchToReceiveOnly();
}

bool SendToLinks(TossRun& run, TossJournal& journal, const TicRecord& tic,
                 const FileechoSnapshot& snapshot, std::vector<std::string>* tic_directories) {
  if (run.host.ReceiveOnly()) {
    support::Log('*', "Receive only mailer mode. Files don't send!");
    // With the outbound full, false is returned only if an active slot remains; with no link
    // waiting, the TIC has nothing to wait for.
    return !run.host.OutboundFull() || std::none_of(snapshot.links.begin(), snapshot.links.end(),
                                                    [](const TsStoredAddress& slot) {
                                                      return slot.flag != 0 && slot.zone != 0;
                                                    });
  }
  const TsAddress from = tic.from != nullptr ? *tic.from : TsAddress{};
  const std::string file_path = support::JoinPath(snapshot.path, TextOf(tic.file));
  for (const TsStoredAddress& slot : snapshot.links) {
    if (slot.flag == 0 || slot.zone == 0) continue;
    const std::string link_name = support::PrintAddress(slot);
    // A copy, so that the decisions below rest on what was recorded before this pass, whatever the
    // journal calls further down add.
    const LinkProgress done = journal.Link(link_name) ? *journal.Link(link_name) : LinkProgress{};
    if (done.sent) continue;
    support::Log('*', "Send to " + link_name);
    ++run.status.counters().exports;
    run.status.Update(tic, "", Checked::kNo);
    const TsLinkCopy link = LinkCopyOf(run.setup, slot);
    // The link has been logged and counted as an export by now, but without a link record nothing
    // can be queued for it.
    if (link.zone == 0) continue;
    if (!done.queued) {
      // Queued first and recorded second: a run killed between the two queues the file again,
      // where the opposite order could lose it.
      run.host.AddToQueue(from, link, 'N', file_path);
      journal.Queued(link_name);
    }
    std::string tic_path;
    if (!done.tic_path.empty() && CompleteTic(done.tic_path)) {
      tic_path = done.tic_path;
    } else {
      if (!done.tic_path.empty()) support::EraseFile(done.tic_path);
      // An error left over from earlier work must not pass for a full disk when the result is
      // examined below.
      platform::ClearLastError();
      tic_path = WriteLinkTic(run, journal, link_name, link, snapshot, tic);
    }
    // A TIC that could not be written is not queued: its path would name no file. For lack
    // of room the link would never get it: the TIC waits for the next run.
    if (tic_path.empty() && platform::LastErrorIsFullDisk()) {
      StopForRoom(run, "write the tic for " + link_name);
      // Links already served are marked as sent in the journal, so the next run goes on from this
      // one.
      return false;
    }
    if (tic_path.empty()) continue;
    run.host.AddToQueue(from, link, 'K', tic_path);
    journal.Sent(link_name);
    // A complete TIC taken over from an earlier run adds its directory too, and a directory can
    // appear more than once.
    tic_directories->push_back(support::DirectoryOf(tic_path));
  }
  return true;
}

bool Distribute(TossRun& run, TossJournal& journal, const TicRecord& tic,
                FileechoSnapshot* snapshot, std::vector<std::string>* tic_directories) {
  // Works on the caller's snapshot in place, and the same links are later handed to the TIC
  // writer, so trapped slots are gone from there as well.
  TrapDupes(tic, &snapshot->links);
  CheckOutboundSpace(run);
  return SendToLinks(run, journal, tic, *snapshot, tic_directories);
}

}  // namespace tessera::toss
