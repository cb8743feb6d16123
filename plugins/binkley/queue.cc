// queue.cc -- writing flow-file lines under the busy flag, with the spool as fallback.
#include "plugins/binkley/queue.h"

#include <algorithm>

#include "platform/fs.h"
#include "plugins/binkley/bso_names.h"
#include "plugins/binkley/flow_lines.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::binkley {
namespace {

void Note(char mark, const std::string& text) { support::Log(mark, "BINKLEY.DLL: " + text); }

// `lines` in groups of equal `key`, groups in the order of their first line, lines in
// their order.
template <typename Key>
std::vector<std::vector<HeldLine>> GroupBy(const std::vector<HeldLine>& lines, Key key) {
  std::vector<std::vector<HeldLine>> groups;
  std::vector<std::string> keys;
  for (const HeldLine& line : lines) {
    std::string line_key = key(line);
    std::size_t group = 0;
    while (group < keys.size() && keys[group] != line_key) ++group;
    if (group == keys.size()) {
      keys.push_back(line_key);
      groups.emplace_back();
    }
    groups[group].push_back(line);
  }
  return groups;
}

std::string LinkKey(const HeldLine& line) { return BusyFlagOf(line.flow_file); }
std::string FlowFileKey(const HeldLine& line) { return line.flow_file; }

// Of the held lines of one link, those that are not in their flow file yet. A run that
// stops after writing held lines but before rewriting the spool leaves them in both; each
// line of a flow file stands for one held copy, so nothing is written twice. The caller
// holds the link's busy flag.
std::vector<HeldLine> NotYetWritten(const std::vector<HeldLine>& held) {
  std::map<std::string, std::vector<std::string>> present;
  std::vector<HeldLine> missing;
  for (const HeldLine& line : held) {
    auto [flow, added] = present.try_emplace(line.flow_file);
    std::string contents;
    if (added && platform::ReadWholeFile(line.flow_file, &contents)) {
      flow->second = SplitLines(contents);
    }
    auto found = std::find(flow->second.begin(), flow->second.end(), line.line);
    if (found == flow->second.end()) {
      missing.push_back(line);
    } else {
      flow->second.erase(found);
    }
  }
  if (missing.size() < held.size()) {
    Note('I', support::NumberText(static_cast<int64_t>(held.size() - missing.size())) +
                  " held line(s) for " + LinkKey(held.front()) + " were written already");
  }
  return missing;
}

bool Contains(const std::vector<HeldLine>& lines, const HeldLine& line) {
  for (const HeldLine& candidate : lines) {
    if (candidate == line) return true;
  }
  return false;
}

}  // namespace

std::vector<HeldLine>& QueueSession::Spool(std::string_view spool_path) {
  auto found = spools_.find(spool_path);
  if (found == spools_.end()) {
    found = spools_.emplace(std::string(spool_path), ReadSpool(spool_path)).first;
  }
  return found->second;
}

// Takes the busy flag at `flag_path` unless it is held already; false when the link is
// busy or the flag cannot be created (that is logged).
bool QueueSession::TakeLink(const std::string& flag_path) {
  auto [link, added] = held_.try_emplace(flag_path);
  if (!added) return true;
  std::string reason;
  bool taken = link->second.flag.Take(flag_path, &reason);
  // The link's directory is looked up once per run; one removed since is made again.
  const std::string directory = support::DirectoryOf(flag_path);
  if (!taken && reason != "busy" && !platform::DirectoryExists(directory) &&
      support::MakeDirectories(directory)) {
    taken = link->second.flag.Take(flag_path, &reason);
  }
  if (taken) {
    link->second.taken = now_();
    return true;
  }
  held_.erase(link);
  if (reason != "busy") Note('!', "cannot create busy flag " + flag_path + ": " + reason);
  return false;
}

void QueueSession::ReleaseLink(HeldLinks::iterator link) {
  // The flow files are closed before the flag goes, so binkd never meets one still open.
  for (auto& [path, file] : link->second.flow_files) {
    std::string error;
    if (!file.Close(&error)) Note('!', "cannot write " + path + ": " + error);
  }
  held_.erase(link);
}

std::size_t QueueSession::OpenFlowFiles() const {
  std::size_t open = 0;
  for (const auto& [flag_path, link] : held_) open += link.flow_files.size();
  return open;
}

void QueueSession::ReleaseExpired() {
  const Clock::time_point now = now_();
  for (auto link = held_.begin(); link != held_.end();) {
    auto next = std::next(link);
    if (now - link->second.taken >= kHoldFor) ReleaseLink(link);
    link = next;
  }
}

void QueueSession::Release() {
  while (!held_.empty()) ReleaseLink(held_.begin());
}

LineFile* QueueSession::FlowFile(const std::string& path, std::string* error) {
  const std::string flag_path = BusyFlagOf(path);
  std::map<std::string, LineFile>& files = held_.at(flag_path).flow_files;
  if (auto open = files.find(path); open != files.end()) return &open->second;
  if (OpenFlowFiles() >= kMaxOpenFlowFiles) {
    auto oldest = held_.end();
    for (auto link = held_.begin(); link != held_.end(); ++link) {
      if (link->first != flag_path && !link->second.flow_files.empty() &&
          (oldest == held_.end() || link->second.taken < oldest->second.taken)) {
        oldest = link;
      }
    }
    if (oldest != held_.end()) ReleaseLink(oldest);
  }
  auto file = files.try_emplace(path).first;
  if (!file->second.Open(path, error)) {
    files.erase(file);
    return nullptr;
  }
  return &file->second;
}

bool QueueSession::LastInFlowFile(const std::vector<HeldLine>& lines, const HeldLine& entry,
                                  bool busy) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->flow_file == entry.flow_file) return line->line == entry.line;
  }
  std::string error;
  LineFile* file = busy ? nullptr : FlowFile(entry.flow_file, &error);
  return file != nullptr && file->LastLine() == entry.line;
}

// Writes `lines` (all of the link held, in order) into their flow files and returns the
// ones that could not be written.
std::vector<HeldLine> QueueSession::WriteLinkLines(const std::vector<HeldLine>& lines) {
  std::vector<HeldLine> unwritten;
  for (const std::vector<HeldLine>& flow_lines : GroupBy(lines, FlowFileKey)) {
    const std::string& path = flow_lines.front().flow_file;
    std::vector<std::string> texts;
    for (const HeldLine& line : flow_lines) texts.push_back(line.line);
    std::string error;
    LineFile* file = FlowFile(path, &error);
    if (file == nullptr || !file->Append(texts, &error)) {
      Note('!', "cannot write " + path + ": " + error);
      if (file != nullptr) {
        file->Close(&error);
        held_.at(BusyFlagOf(path)).flow_files.erase(path);
      }
      unwritten.insert(unwritten.end(), flow_lines.begin(), flow_lines.end());
    }
  }
  return unwritten;
}

// Lines about to leave the spool must be on disk first.
void QueueSession::SyncFlowFiles(const std::string& flag_path) {
  for (auto& [path, file] : held_.at(flag_path).flow_files) {
    std::string error;
    if (!file.Sync(&error)) Note('!', "cannot sync " + path + ": " + error);
  }
}

// Adds `line` at the end of the spool: one line appended, else the spool written whole.
bool QueueSession::Keep(std::string_view spool_path, const HeldLine& line) {
  std::vector<HeldLine>& spool = Spool(spool_path);
  if (AppendToSpool(spool_path, line)) {
    spool.push_back(line);
    return true;
  }
  std::vector<HeldLine> lines = spool;
  lines.push_back(line);
  return Rewrite(spool_path, lines);
}

bool QueueSession::Rewrite(std::string_view spool_path, const std::vector<HeldLine>& lines) {
  if (!WriteSpool(spool_path, lines)) return false;
  Spool(spool_path) = lines;
  return true;
}

bool QueueSession::Queue(std::string_view spool_path, const HeldLine& entry) {
  ReleaseExpired();
  std::string link = LinkKey(entry);
  std::vector<HeldLine> link_lines, others;
  for (const HeldLine& line : Spool(spool_path)) {
    (LinkKey(line) == link ? link_lines : others).push_back(line);
  }

  // The flag is kept until the spool is rewritten: binkd must not send (and delete) what
  // we wrote while the spool still holds it.
  bool busy = !TakeLink(link);
  std::vector<HeldLine> lines = busy ? link_lines : NotYetWritten(link_lines);
  std::size_t to_write = lines.size();
  const bool pending = LastInFlowFile(lines, entry, busy);
  if (pending) {
    Note('I', entry.line + " is queued in " + entry.flow_file + " already");
  } else {
    lines.push_back(entry);
  }
  std::vector<HeldLine> unwritten = busy ? lines : WriteLinkLines(lines);
  bool entry_held = !pending && Contains(unwritten, entry);
  std::size_t earlier_unwritten = unwritten.size() - (entry_held ? 1 : 0);
  if (to_write > earlier_unwritten) {
    Note('I', "wrote " + support::NumberText(static_cast<int64_t>(to_write - earlier_unwritten)) +
                  " held line(s) for " + link);
  }

  bool kept = true;
  if (earlier_unwritten < link_lines.size()) {
    SyncFlowFiles(link);
    others.insert(others.end(), unwritten.begin(), unwritten.end());
    kept = Rewrite(spool_path, others);
  } else if (entry_held) {
    kept = Keep(spool_path, entry);
  }
  if (!kept) {
    Note('!', "cannot write the spool " + std::string(spool_path) +
                  (entry_held ? ", not queued for " + entry.flow_file + ": " + entry.line : ""));
    return !entry_held;
  }
  if (entry_held) {
    Note('*', (busy ? "link busy, holding " : "holding ") + entry.line + " for " + entry.flow_file);
  }
  return true;
}

void QueueSession::Flush(std::string_view spool_path) {
  if (spool_path.empty()) return;
  Release();
  std::vector<std::vector<HeldLine>> links = GroupBy(Spool(spool_path), LinkKey);
  // The spool is rewritten after each link, while its flag is still held.
  std::vector<HeldLine> kept;
  for (std::size_t link = 0; link < links.size(); ++link) {
    const std::vector<HeldLine>& link_lines = links[link];
    std::string flag_path = LinkKey(link_lines.front());
    bool busy = !TakeLink(flag_path);
    std::vector<HeldLine> lines = busy ? link_lines : NotYetWritten(link_lines);
    std::vector<HeldLine> unwritten = busy ? lines : WriteLinkLines(lines);
    if (unwritten != link_lines) {
      if (!busy) SyncFlowFiles(flag_path);
      std::vector<HeldLine> spool = kept;
      spool.insert(spool.end(), unwritten.begin(), unwritten.end());
      for (std::size_t later = link + 1; later < links.size(); ++later) {
        spool.insert(spool.end(), links[later].begin(), links[later].end());
      }
      if (!Rewrite(spool_path, spool)) {
        Note('!', "cannot rewrite the spool " + std::string(spool_path));
      }
    }
    if (!busy) ReleaseLink(held_.find(flag_path));
    std::size_t written = lines.size() - unwritten.size();
    if (written > 0) {
      Note('I', "wrote " + support::NumberText(static_cast<int64_t>(written)) +
                    " held line(s) for " + flag_path);
    }
    if (!unwritten.empty()) {
      Note('*', (busy ? "link still busy (" + flag_path + "), " : std::string()) +
                    support::NumberText(static_cast<int64_t>(unwritten.size())) +
                    " line(s) stay held in " + std::string(spool_path));
    }
    kept.insert(kept.end(), unwritten.begin(), unwritten.end());
  }
}

}  // namespace tessera::binkley
