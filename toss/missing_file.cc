// missing_file.cc -- a TIC whose file is not in the inbound (yet, or under another name).
#include "toss/missing_file.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/fs.h"
#include "support/crc32.h"
#include "support/dates.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/tic_record.h"
#include "toss/toss_run.h"

namespace tessera::toss {
namespace {

// Handles a TIC whose file was not found, by two independent questions: did the file arrive under
// a changed name, and is the TIC young enough to go on waiting. FindRenamedFile lists the inbound
// by a mask and lets IsRenamedSibling judge the names. StillWaiting looks only at the age of the
// TIC itself. Neither changes anything on disk.
constexpr int64_t kSecondsPerDay = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The base name's length: up to the last ".", the whole name without one.
std::size_t BaseLength(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name.size() : dot;
}

}  // namespace

bool IsRenamedSibling(std::string_view file, std::string_view candidate) {
  const std::string a = support::Upper(file);
  const std::string b = support::Upper(candidate);
  // Equal length and different text guarantee a position where the two differ, so the scan for
  // `first` below stops inside both strings.
  if (a.size() != b.size() || a == b) return false;
  const std::size_t base = BaseLength(a);
  if (BaseLength(b) != base || a.substr(base) != b.substr(base)) return false;
  std::size_t first = 0;
  while (a[first] == b[first]) ++first;
  // For DUP.ZIP and D10.ZIP `first` is 1 and `base` 3, so "10" must be digits.
  return first < base && std::all_of(b.begin() + static_cast<std::ptrdiff_t>(first),
                                     b.begin() + static_cast<std::ptrdiff_t>(base), IsDigit);
}

std::string FindRenamedFile(const TsSetup& setup, std::string_view file, int64_t size,
                            std::string_view crc, const std::set<std::string>& claimed) {
  const std::size_t base = BaseLength(file);
  const std::string mask = std::string(base, '?') + std::string(file.substr(base));
  std::vector<platform::DirEntry> entries;
  platform::FindFiles(TextOf(setup.inbound), mask, &entries);
  for (const platform::DirEntry& entry : entries) {
    if (entry.is_directory || entry.hidden || entry.size != size) continue;
    if (!IsRenamedSibling(file, entry.name) || claimed.count(support::Upper(entry.name)) != 0) {
      continue;
    }
    // Comes last because it reads the whole file. The comparison is of text, so `crc` must be
    // written as Hex8 writes it.
    if (support::Hex8(support::FileCrc32(InboundFile(setup, entry.name))) == crc) return entry.name;
  }
  return std::string();
}

bool StillWaiting(const TsSetup& setup, std::string_view tic_name) {
  if (setup.max_wait_file <= 0) return false;
  platform::DirEntry entry;
  if (!platform::Stat(InboundFile(setup, tic_name), &entry)) return false;
  const int64_t stamp = support::TimeValue(platform::ToLocal(entry.mtime));
  if (stamp < 0) return false;
  // The division drops the part of a day: with a limit of 1, 23 hours give 0 and wait, 25 hours
  // give 1 and do not.
  return (support::CurrentTimeValue() - stamp) / kSecondsPerDay < setup.max_wait_file;
}

}  // namespace tessera::toss
