// toss_journal.h -- TOSS.JNL: how far the toss of an accepted TIC got, to finish it later.
//
// The work of an accepted TIC spans several files: the stored file, the announce copy, the
// dupe record, the passtrou.dat line, the flow lines and the outgoing TICs. While it is
// under way, home + "/TOSS.JNL" names the TIC and what is done, so that a run killed at
// any moment is finished by the next one: each file stored once and queued once per link.
//
// The head is written and synced before the file is stored:
//   "TIC <name>", "AREA <area>", "FILE <file>", "CRC <crc>", "SIZE <size>",
//   "DEST <path the file is stored at>", and "HATCH" for a local hatch.
// Each step appends its line as soon as it is done (a killed process loses nothing it has
// written; the TIC's sync barrier covers a power cut):
//   "STORED", "KEPT" (the announce copy), "DUPE", "PASS", "PROCESSED <size> <crc>",
//   "QUEUED <link>" (the file), "TICNAME <link> <path>" (before the TIC is written),
//   "SENT <link>" (the TIC queued), "DONE".
// Links are printed with point. The journal is deleted when the TIC has left the inbound.
//
// A refused or duplicate TIC moves its file and then itself aside; its journal is the head
// with DEST in the bad or duplicate directory and "ASIDE <verdict>" ("ASIDE DUPE" for a
// duplicate), so that a kill between the two moves never parts the TIC from its file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace tessera::toss {

struct LinkProgress {
  bool queued = false;   // the file
  std::string tic_path;  // the TIC being written, empty before
  bool sent = false;     // the TIC
};

struct JournalState {
  std::string tic_name, area, file, crc, destination;
  int32_t size = 0;
  bool local_hatch = false;
  std::string aside;  // a TIC moved aside: "DUPE" or the refusal's verdict
  bool stored = false, kept = false, dupe = false, passed = false, done = false;
  bool processed = false;
  int32_t processed_size = 0;
  std::string processed_crc;
  std::map<std::string, LinkProgress, std::less<>> links;  // by printed address
};

class TossJournal {
 public:
  explicit TossJournal(std::string path) : path_(std::move(path)) {}
  TossJournal(const TossJournal&) = delete;
  TossJournal& operator=(const TossJournal&) = delete;

  // Starts a journal with the head of `head` (its progress is ignored; texts that are
  // empty are left out), synced. False,
  // logged with "!", when it cannot be written; the toss then goes on without one.
  bool Begin(const JournalState& head);
  // Goes on with the journal that Read gave, appending to it.
  void Continue(JournalState state);

  const JournalState& state() const { return state_; }
  const LinkProgress* Link(std::string_view link) const;

  void Stored() { Note("STORED", &state_.stored); }
  void Kept() { Note("KEPT", &state_.kept); }
  void Duplicate() { Note("DUPE", &state_.dupe); }
  void Passed() { Note("PASS", &state_.passed); }
  void Processed(int32_t size, std::string_view crc);
  void Queued(std::string_view link);
  void TicName(std::string_view link, std::string_view path);
  void Sent(std::string_view link);
  void Done() { Note("DONE", &state_.done); }

  // The TIC's work is over: the journal is closed and deleted.
  void Finish();
  // The TIC's work waits for the next run: the journal is closed and kept.
  void Suspend();

  // The journal at `path`, or none when there is none or its head is incomplete.
  static std::optional<JournalState> Read(std::string_view path);

 private:
  void Note(std::string_view line, bool* flag);
  void Append(std::string_view line);

  std::string path_;
  platform::File file_;
  JournalState state_;
};

}  // namespace tessera::toss
