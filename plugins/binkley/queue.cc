// queue.cc -- writing flow-file lines under the busy flag, with the spool as fallback.
#include "plugins/binkley/queue.h"

#include <string>
#include <vector>

#include "plugins/binkley/bso_names.h"
#include "plugins/binkley/busy_flag.h"
#include "plugins/binkley/flow_file.h"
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

// Writes `lines` (all of one link, in order) under the link's busy flag and returns the
// ones that are still to be written: all of them when the link is busy (`*busy` set).
std::vector<HeldLine> WriteLinkLines(const std::vector<HeldLine>& lines, bool* busy) {
  *busy = false;
  if (lines.empty()) return {};
  std::string flag_path = LinkKey(lines.front());
  BusyFlag flag;
  std::string reason;
  if (!flag.Take(flag_path, &reason)) {
    *busy = true;
    if (reason != "busy") Note('!', "cannot create busy flag " + flag_path + ": " + reason);
    return lines;
  }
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
  link_lines.push_back(entry);

  bool busy = false;
  std::vector<HeldLine> unwritten = WriteLinkLines(link_lines, &busy);
  bool entry_held = Contains(unwritten, entry);
  std::size_t earlier_written = earlier - (unwritten.size() - (entry_held ? 1 : 0));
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
  std::vector<HeldLine> held = ReadSpool(spool_path);
  if (held.empty()) return;
  std::vector<HeldLine> kept;
  for (const std::vector<HeldLine>& link_lines : GroupBy(held, LinkKey)) {
    bool busy = false;
    std::vector<HeldLine> unwritten = WriteLinkLines(link_lines, &busy);
    std::string flag = LinkKey(link_lines.front());
    std::size_t written = link_lines.size() - unwritten.size();
    if (written > 0) {
      Note('I', "wrote " + support::NumberText(static_cast<int64_t>(written)) +
                    " held line(s) for " + flag);
    }
    if (!unwritten.empty()) {
      Note('*', (busy ? "link still busy (" + flag + "), " : std::string()) +
                    support::NumberText(static_cast<int64_t>(unwritten.size())) +
                    " line(s) stay held in " + std::string(spool_path));
    }
    kept.insert(kept.end(), unwritten.begin(), unwritten.end());
  }
  if (kept != held && !WriteSpool(spool_path, kept)) {
    Note('!', "cannot rewrite the spool " + std::string(spool_path));
  }
}

}  // namespace tessera::binkley
