// dupe_base.cc -- the duplicate base: the files stored before, to refuse a second copy.
#include "toss/dupe_base.h"

#include <algorithm>
#include <unordered_set>

#include "platform/fs.h"
#include "platform/process.h"
#include "support/dates.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::toss {
namespace {

constexpr uint8_t kName = 1;
constexpr uint8_t kNameArea = 3;
constexpr uint8_t kFull = 7;
constexpr int64_t kLowMemory = 50000;
// Free memory is asked once per this many records loaded or added, not for every one:
// the question costs more than the work it guards.
constexpr int64_t kMemoryCheckEvery = 256;

DupeEntry EntryOfTic(const TicRecord& tic, std::string_view crc) {
  return NewDupeEntry(TextOf(tic.file), TextOf(tic.area), crc, PrintedAddress(tic.from),
                      support::ShortStamp());
}

}  // namespace

DupeSettings DupeSettingsOf(const TsSetup& setup) {
  return DupeSettings{std::string(TextOf(setup.dupe_dir)), setup.dupe_check, setup.dupe_limit,
                      DupeSync::kEveryWrite};
}

std::string_view DupeModeName(uint8_t mode) {
  switch (mode) {
    case kName:
      return "File Trap";
    case kNameArea:
      return "File and Area Trap";
    case kFull:
      return "Full trap";
    default:
      return "";
  }
}

DupeBase::DupeBase(DupeSettings settings) : settings_(std::move(settings)) {
  settings_.limit = std::max<int32_t>(settings_.limit, 0);
}

std::string DupeBase::FilePath() const {
  return support::JoinPath(settings_.directory, "TESSERA.DUP");
}
std::string DupeBase::TemporaryPath() const {
  return support::JoinPath(settings_.directory, "TESSERA.D$$");
}

bool DupeBase::Load() {
  if (settings_.mode == 0) return false;
  support::Log('*', "Reading dupebase ...");
  bool memory_short = false;
  DupeFileFacts facts;
  std::vector<DupeEntry> records;
  DupeRead read = ReadDupeFile(
      FilePath(),
      [&](const DupeRecord& record) {
        if (facts.records % kMemoryCheckEvery == 0 && platform::AvailableMemory() < kLowMemory) {
          memory_short = true;
          return false;
        }
        records.push_back(EntryOf(record));
        return true;
      },
      &facts);
  if (memory_short) {
    support::Log('!', "Low Memory, for read of dupebase. Clearing, dupebase not used!");
    return false;
  }
  // Of a key that comes more than once only the last record counts.
  std::vector<bool> later(records.size(), false);
  std::unordered_set<std::string> seen;
  for (std::size_t i = records.size(); Indexed() && i-- > 0;) {
    later[i] = !seen.insert(KeyOf(records[i])).second;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!later[i]) Append(std::move(records[i]));
  }
  if (read == DupeRead::kMissing) support::Log('*', "Dupebase missed. Create empty base");
  loaded_ = true;
  written_end_ = on_disk_end_ = static_cast<uint32_t>(elements_.size());
  file_records_ = facts.records;
  file_exact_ = !facts.torn && facts.records <= settings_.limit &&
                static_cast<int64_t>(elements_.size()) == facts.records;
  return true;
}

int32_t DupeBase::size() const { return static_cast<int32_t>(ranks_.RankOf(ranks_.appended())); }

std::vector<DupeEntry> DupeBase::Elements() const {
  std::vector<DupeEntry> live;
  for (const Element& element : elements_) {
    if (element.removed_after == kLive) live.push_back(element.entry);
  }
  return live;
}

bool DupeBase::Indexed() const {
  return settings_.mode == kName || settings_.mode == kNameArea || settings_.mode == kFull;
}

std::string DupeBase::KeyOf(std::string_view file, std::string_view area,
                            std::string_view crc) const {
  std::string key(file);
  if (settings_.mode == kName) return key;
  key += '\0';
  key += area;
  if (settings_.mode == kNameArea) return key;
  key += '\0';
  key += crc;
  return key;
}

std::string DupeBase::KeyOf(const DupeEntry& entry) const {
  return KeyOf(entry.file_name, entry.area, entry.crc);
}

// Appends `entry`, in place of the live element of its key.
void DupeBase::Append(DupeEntry entry) {
  if (Indexed()) {
    auto live = live_.find(KeyOf(entry));
    if (live != live_.end()) Replace(live->second);
  }
  uint32_t number = ranks_.Append();
  if (Indexed()) live_[KeyOf(entry)] = number;
  elements_.push_back(Element{std::move(entry)});
}

// Takes the element out of the list (it stays for the last Write's record of what the
// file held).
void DupeBase::Replace(uint32_t number) {
  Element& element = elements_[number];
  live_.erase(KeyOf(element.entry));
  element.removed_after = writes_;
  ranks_.Remove(number);
}

bool DupeBase::IsDuplicate(const TicRecord& tic) {
  if (!loaded_ || !Indexed()) return false;
  std::string file = support::Upper(TextOf(tic.file));
  std::string area = support::Upper(TextOf(tic.area));
  std::string crc = support::Upper(CrcText(tic));
  auto live = live_.find(KeyOf(file, area, crc));
  if (live == live_.end()) return false;
  uint32_t number = live->second;
  const DupeEntry& old = elements_[number].entry;
  std::string found = "Dupe Found #" + std::to_string(ranks_.RankOf(number));
  support::Log('!', found + ". See log for details");
  support::Log('D', found + ". Mode: " + std::string(DupeModeName(settings_.mode)));
  support::Log('D', "Additional info (old/new):");
  support::Log('D', "  File: " + old.file_name + "/" + std::string(TextOf(tic.file)));
  support::Log('D', "  Area: " + old.area + "/" + std::string(TextOf(tic.area)));
  support::Log('D', "  Crc : " + old.crc + "/" + std::string(CrcText(tic)));
  support::Log('D', "  Date: " + old.date + "/" + support::ShortStamp());
  support::Log('D', "  From: " + old.sender + "/" + PrintedAddress(tic.from));
  DupeEntry fresh = EntryOfTic(tic, support::FieldRight(CrcText(tic), 8, '0'));
  Replace(number);
  Append(std::move(fresh));
  return true;
}

bool DupeBase::Add(const TicRecord* tic) {
  if (!loaded_ || tic == nullptr) return false;
  DupeEntry entry = EntryOfTic(*tic, CrcText(*tic));
  if (adds_++ % kMemoryCheckEvery == 0 && platform::AvailableMemory() <= kLowMemory) {
    support::Log('!', "Low Memory, for add to dupebase. Element not added!");
    return false;
  }
  Append(std::move(entry));
  support::Log('*', "Updating dupebase...");
  return true;
}

// The records of Write number `writes`, whose list ended before element `end`: the
// newest DUPELIMIT of the elements that were in the list then, oldest first.
std::vector<DupeRecord> DupeBase::Newest(uint32_t end, uint32_t writes) const {
  std::vector<DupeRecord> records;
  std::size_t limit = static_cast<std::size_t>(settings_.limit);
  for (uint32_t number = end; number > 0 && records.size() < limit; --number) {
    const Element& element = elements_[number - 1];
    if (element.removed_after >= writes) records.push_back(RecordOf(element.entry));
  }
  std::reverse(records.begin(), records.end());
  return records;
}

bool DupeBase::Compact(uint32_t end, uint32_t writes) {
  std::vector<DupeRecord> records = Newest(end, writes);
  if (!ReplaceDupeFile(FilePath(), TemporaryPath(), records)) return false;
  file_records_ = static_cast<int64_t>(records.size());
  on_disk_end_ = end;
  file_exact_ = true;
  return true;
}

bool DupeBase::Write() {
  if (settings_.mode == 0) return false;
  if (settings_.limit == 0) {
    // Nothing else creates the file during the run: erased once, it stays erased.
    if (!erased_) erased_ = support::EraseFile(FilePath()) || !platform::FileExists(FilePath());
    file_records_ = 0;
    return false;
  }
  if (!loaded_) return false;
  support::Log('*', "Writing dupebase ...");
  uint32_t end = static_cast<uint32_t>(elements_.size());
  std::vector<DupeRecord> pending;
  for (uint32_t number = on_disk_end_; number < end; ++number) {
    if (elements_[number].removed_after == kLive)
      pending.push_back(RecordOf(elements_[number].entry));
  }
  int64_t after = file_records_ + static_cast<int64_t>(pending.size());
  // Compacting takes the list as this Write sees it (live elements only). When it fails,
  // the new records are appended all the same, so that no stored file goes unrecorded.
  bool compacted = after > 2 * int64_t{settings_.limit} && Compact(end, writes_ + 1);
  if (!compacted) {
    if (!AppendDupeRecords(FilePath(), file_records_, pending, settings_.sync)) return false;
    file_records_ = after;
    on_disk_end_ = end;
    file_exact_ = false;
  }
  ++writes_;
  written_end_ = end;
  return true;
}

bool DupeBase::Close() {
  if (!loaded_ || settings_.mode == 0 || settings_.limit == 0 || file_exact_) return true;
  return Compact(written_end_, writes_);
}

}  // namespace tessera::toss
