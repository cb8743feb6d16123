// queue.cc -- writing flow-file lines under the busy flag, with the spool as fallback.
#include "plugins/binkley/queue.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "plugins/binkley/bso_names.h"
#include "plugins/binkley/busy_flag.h"
#include "plugins/binkley/flow_file.h"
#include "plugins/binkley/flow_lines.h"
#include "support/log_sink.h"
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

// Takes the busy flag of the link of `line`; false when the link is busy or the flag cannot
// be created (that is logged).
bool TakeLinkFlag(const HeldLine& line, BusyFlag* flag) {
  std::string reason;
  if (flag->Take(LinkKey(line), &reason)) return true;
  if (reason != "busy") Note('!', "cannot create busy flag " + LinkKey(line) + ": " + reason);
  return false;
}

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

// Writes `lines` (all of one link, in order) into their flow files and returns the ones
// that could not be written. The caller holds the link's busy flag.
std::vector<HeldLine> WriteLinkLines(const std::vector<HeldLine>& lines) {
  std::vector<HeldLine> unwritten;
  for (const std::vector<HeldLine>& flow_lines : GroupBy(lines, FlowFileKey)) {
    std::vector<std::string> texts;
    for (const HeldLine& line : flow_lines) texts.push_back(line.line);
    std::string error;
    if (!AppendToFlowFile(flow_lines.front().flow_file, texts, &error)) {
      Note('!', "cannot write " + flow_lines.front().flow_file + ": " + error);
      unwritten.insert(unwritten.end(), flow_lines.begin(), flow_lines.end());
    }
  }
  return unwritten;
}

bool Contains(const std::vector<HeldLine>& lines, const HeldLine& line) {
  for (const HeldLine& candidate : lines) {
    if (candidate == line) return true;
  }
  return false;
}

}  // namespace

bool Queue(std::string_view spool_path, const HeldLine& entry) {
  std::vector<HeldLine> held = ReadSpool(spool_path);
  std::vector<HeldLine> link_lines, others;
  for (const HeldLine& line : held) {
    (LinkKey(line) == LinkKey(entry) ? link_lines : others).push_back(line);
  }
  std::size_t earlier = link_lines.size();

  // The flag is kept until the spool is rewritten: binkd must not send (and delete) what
  // we wrote while the spool still holds it.
  BusyFlag flag;
  bool busy = !TakeLinkFlag(entry, &flag);
  std::vector<HeldLine> lines = busy ? link_lines : NotYetWritten(link_lines);
  std::size_t to_write = lines.size();
  lines.push_back(entry);
  std::vector<HeldLine> unwritten = busy ? lines : WriteLinkLines(lines);
  bool entry_held = Contains(unwritten, entry);
  std::size_t earlier_written = to_write - (unwritten.size() - (entry_held ? 1 : 0));
  if (earlier_written > 0) {
    Note('I', "wrote " + support::NumberText(static_cast<int64_t>(earlier_written)) +
                  " held line(s) for " + LinkKey(entry));
  }
  if (unwritten.empty() && earlier == 0) return true;

  others.insert(others.end(), unwritten.begin(), unwritten.end());
  if (!WriteSpool(spool_path, others)) {
    Note('!', "cannot write the spool " + std::string(spool_path) +
                  (entry_held ? ", not queued for " + entry.flow_file + ": " + entry.line : ""));
    return !entry_held;
  }
  if (entry_held) {
    Note('*', (busy ? "link busy, holding " : "holding ") + entry.line + " for " +
                  entry.flow_file);
  }
  return true;
}

void FlushSpool(std::string_view spool_path) {
  if (spool_path.empty()) return;
  std::vector<std::vector<HeldLine>> links = GroupBy(ReadSpool(spool_path), LinkKey);
  // The spool is rewritten after each link, while its flag is still held.
  std::vector<HeldLine> kept;
  for (std::size_t link = 0; link < links.size(); ++link) {
    const std::vector<HeldLine>& link_lines = links[link];
    std::string flag_path = LinkKey(link_lines.front());
    BusyFlag flag;
    bool busy = !TakeLinkFlag(link_lines.front(), &flag);
    std::vector<HeldLine> lines = busy ? link_lines : NotYetWritten(link_lines);
    std::vector<HeldLine> unwritten = busy ? lines : WriteLinkLines(lines);
    if (unwritten != link_lines) {
      std::vector<HeldLine> spool = kept;
      spool.insert(spool.end(), unwritten.begin(), unwritten.end());
      for (std::size_t later = link + 1; later < links.size(); ++later) {
        spool.insert(spool.end(), links[later].begin(), links[later].end());
      }
      if (!WriteSpool(spool_path, spool)) {
        Note('!', "cannot rewrite the spool " + std::string(spool_path));
      }
    }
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
