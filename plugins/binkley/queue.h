// queue.h -- putting lines into flow files, holding them while the link is busy.
//
// A flow file is only written under its link's busy flag. A flag, once taken, stays
// taken with its flow files open for up to kHoldFor, so that the lines of the next TICs
// for the link cost one write each: the program queues a file and its TIC for one link
// after the other, TIC after TIC, and the same links come round again. Every call (and
// the plug-in's TIC hooks) lets go of the links held that long; the end of a toss and of
// the run let go of all of them. So binkd is kept out of a link for about a second at
// most while the toss runs, and the flow file cannot change under the flag: its last line
// is known without reading it again.
//
// When the flag cannot be taken (binkd is in a session with the link) or the flow file
// cannot be written, the line goes to the spool instead of being dropped, and is written
// at the next call for that link or by the next flush (the plug-in flushes at the start
// and end of every run). The flag is held until the spool is rewritten, the flow file is
// synced before that, and a held line already in its flow file (a run that stopped in
// between) is not written again.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/binkley/busy_flag.h"
#include "plugins/binkley/line_file.h"
#include "plugins/binkley/spool.h"

namespace tessera::binkley {

// The queueing of one run; one per process, since a flag of ours that this session does
// not hold counts as left by a killed run. A spool is read at its first use and then kept
// in memory, in step with the file: while a Tessera program runs, nothing else writes it.
class QueueSession {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a link's flag stays taken at most, counted from when it was taken.
  static constexpr Clock::duration kHoldFor = std::chrono::seconds(1);
  // Flow files kept open at most; beyond, the link held longest is let go first.
  static constexpr std::size_t kMaxOpenFlowFiles = 128;

  // `now` tells the time (another clock than the steady one for tests).
  explicit QueueSession(Clock::time_point (*now)() = Clock::now) : now_(now) {}
  ~QueueSession() { Release(); }
  QueueSession(const QueueSession&) = delete;
  QueueSession& operator=(const QueueSession&) = delete;

  // Queues `entry`: under the link's flag, the lines held earlier for the link are
  // written first, then this one. When the link is busy the line is held in the spool at
  // `spool_path` and that is logged ("*"). A line that would follow the same line (the last
  // one of the flow file, or the last one held for it) is pending already and is left out
  // ("I"): a run killed between queueing a line and noting it asks for it again. False only
  // when the line could be neither written nor held (logged with "!").
  bool Queue(std::string_view spool_path, const HeldLine& entry);

  // Writes the held lines of every link that is free now and keeps the others; logs what
  // it wrote and what is still held. No flag stays taken.
  void Flush(std::string_view spool_path);

  // Lets go of the links whose flags were taken kHoldFor ago or longer.
  void ReleaseExpired();

  // Closes the flow files of every link held and lets their flags go.
  void Release();

 private:
  struct HeldLink {
    BusyFlag flag;
    Clock::time_point taken;
    std::map<std::string, LineFile> flow_files;  // open, by path
  };
  using HeldLinks = std::map<std::string, HeldLink, std::less<>>;

  std::vector<HeldLine>& Spool(std::string_view spool_path);
  bool TakeLink(const std::string& flag_path);
  void ReleaseLink(HeldLinks::iterator link);
  std::size_t OpenFlowFiles() const;
  // The open flow file at `path` (its link is held), opened at its first use; null, with
  // `*error`, when it cannot be opened.
  LineFile* FlowFile(const std::string& path, std::string* error);
  // True when `entry` would follow the same line: the last of `lines` (about to be
  // written, or held) for its flow file, else, unless the link is `busy`, the file's last.
  bool LastInFlowFile(const std::vector<HeldLine>& lines, const HeldLine& entry, bool busy);
  std::vector<HeldLine> WriteLinkLines(const std::vector<HeldLine>& lines);
  void SyncFlowFiles(const std::string& flag_path);
  bool Keep(std::string_view spool_path, const HeldLine& line);
  bool Rewrite(std::string_view spool_path, const std::vector<HeldLine>& lines);

  std::map<std::string, std::vector<HeldLine>, std::less<>> spools_;
  Clock::time_point (*now_)();
  HeldLinks held_;  // by busy flag path
};

}  // namespace tessera::binkley
