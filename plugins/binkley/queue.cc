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

// Writes `lines` (all of one link, in order) under the link's busy flag and returns the
// ones that are still to be written: all of them when the link is busy (`*busy` set).
std::vector<HeldLine> WriteLinkLines(const std::vector<HeldLine>& lines, bool* busy) {
  *busy = false;
  if (lines.empty()) return {};
  std::string flag_path = BusyFlagOf(lines.front().flow_file);
  BusyFlag flag;
  std::string reason;
  if (!flag.Take(flag_path, &reason)) {
    *busy = true;
    if (reason != "busy") Note('!', "cannot create busy flag " + flag_path + ": " + reason);
    return lines;
  }
  std::vector<HeldLine> unwritten;
  std::vector<bool> done(lines.size(), false);
  for (std::size_t first = 0; first < lines.size(); ++first) {
    if (done[first]) continue;
    const std::string& flow_file = lines[first].flow_file;
    std::vector<std::string> texts;
    std::vector<std::size_t> members;
    for (std::size_t i = first; i < lines.size(); ++i) {
      if (done[i] || lines[i].flow_file != flow_file) continue;
      done[i] = true;
      texts.push_back(lines[i].line);
      members.push_back(i);
    }
    std::string error;
    if (!AppendToFlowFile(flow_file, texts, &error)) {
      Note('!', "cannot write " + flow_file + ": " + error);
      for (std::size_t i : members) unwritten.push_back(lines[i]);
    }
  }
  return unwritten;
}

bool SameLink(const HeldLine& a, const HeldLine& b) {
  return BusyFlagOf(a.flow_file) == BusyFlagOf(b.flow_file);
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
  for (const HeldLine& line : held) (SameLink(line, entry) ? link_lines : others).push_back(line);
  std::size_t earlier = link_lines.size();
  link_lines.push_back(entry);

  bool busy = false;
  std::vector<HeldLine> unwritten = WriteLinkLines(link_lines, &busy);
  bool entry_held = Contains(unwritten, entry);
  std::size_t earlier_written = earlier - (unwritten.size() - (entry_held ? 1 : 0));
  if (earlier_written > 0) {
    Note('I', "wrote " + support::NumberText(static_cast<int64_t>(earlier_written)) +
                  " held line(s) to " + entry.flow_file);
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
  std::vector<bool> done(held.size(), false);
  for (std::size_t first = 0; first < held.size(); ++first) {
    if (done[first]) continue;
    std::vector<HeldLine> link_lines;
    for (std::size_t i = first; i < held.size(); ++i) {
      if (!done[i] && SameLink(held[i], held[first])) {
        done[i] = true;
        link_lines.push_back(held[i]);
      }
    }
    bool busy = false;
    std::vector<HeldLine> unwritten = WriteLinkLines(link_lines, &busy);
    std::string flag = BusyFlagOf(held[first].flow_file);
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
