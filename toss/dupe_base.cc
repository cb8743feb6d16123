// dupe_base.cc -- the duplicate base: the files stored before, to refuse a second copy.
#include "toss/dupe_base.h"

#include <algorithm>
#include <functional>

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
  // Of a key that comes more than once only the last record counts.
  DupeRead read = ReadDupeFile(
      FilePath(),
      [&](const DupeRecord& record) {
        if (facts.records % kMemoryCheckEvery == 0 && platform::AvailableMemory() < kLowMemory) {
          memory_short = true;
          return false;
        }
        Append(EntryOf(record), kDroppedAtLoad);
        return true;
      },
      &facts);
  if (memory_short) {
    Clear();
    support::Log('!', "Low Memory, for read of dupebase. Clearing, dupebase not used!");
    return false;
  }
  if (read == DupeRead::kMissing) support::Log('*', "Dupebase missed. Create empty base");
  loaded_ = true;
  written_end_ = on_disk_end_ = static_cast<uint32_t>(elements_.size());
  file_records_ = facts.records;
  file_exact_ = !facts.torn && facts.records <= settings_.limit && size() == facts.records;
  return true;
}

void DupeBase::Clear() {
  elements_ = {};
  entries_ = {};
  ranks_ = {};
  live_ = {};
}

int32_t DupeBase::size() const { return static_cast<int32_t>(ranks_.RankOf(ranks_.appended())); }

std::vector<DupeEntry> DupeBase::Elements() const {
  std::vector<DupeEntry> live;
  for (const Element& element : elements_) {
    if (element.removed_after == kLive) live.push_back(entries_.Get(element.text));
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

uint32_t DupeBase::HashOf(std::string_view key) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
}

uint32_t DupeBase::FindLive(std::string_view key) const {
  return live_.Find(HashOf(key), [&](uint32_t number) {
    return KeyOf(entries_.Get(elements_[number].text)) == key;
  });
}

// True when the element was in the list of Write number `writes` (0: the loaded base), if
// its number was below that Write's end.
bool DupeBase::InWrite(const Element& element, uint32_t writes) {
  return static_cast<int64_t>(element.removed_after) >= int64_t{writes};
}

// Appends `entry`, in place of the live element of its key, which is marked with
// `removed_after`.
void DupeBase::Append(const DupeEntry& entry, int32_t removed_after) {
  const uint32_t number = ranks_.Append();
  if (Indexed()) {
    const std::string key = KeyOf(entry);
    const uint32_t hash = HashOf(key);
    const uint32_t live = FindLive(key);
    if (live != kNone) Replace(live, hash, removed_after);
    live_.Insert(hash, number);
  }
  elements_.push_back(Element{entries_.Add(entry)});
}

// Takes the element out of the list (it stays for the last Write's record of what the
// file held); `hash` is its key's.
void DupeBase::Replace(uint32_t number, uint32_t hash, int32_t removed_after) {
  live_.Erase(hash, number);
  elements_[number].removed_after = removed_after;
  ranks_.Remove(number);
}

bool DupeBase::IsDuplicate(const TicRecord& tic) {
  if (!loaded_ || !Indexed()) return false;
  std::string file = support::Upper(TextOf(tic.file));
  std::string area = support::Upper(TextOf(tic.area));
  std::string crc = support::Upper(CrcText(tic));
  const std::string key = KeyOf(file, area, crc);
  const uint32_t number = FindLive(key);
  if (number == kNone) return false;
  const DupeEntry old = entries_.Get(elements_[number].text);
  std::string found = "Dupe Found #" + std::to_string(ranks_.RankOf(number));
  support::Log('!', found + ". See log for details");
  support::Log('D', found + ". Mode: " + std::string(DupeModeName(settings_.mode)));
  support::Log('D', "Additional info (old/new):");
  support::Log('D', "  File: " + old.file_name + "/" + std::string(TextOf(tic.file)));
  support::Log('D', "  Area: " + old.area + "/" + std::string(TextOf(tic.area)));
  support::Log('D', "  Crc : " + old.crc + "/" + std::string(CrcText(tic)));
  support::Log('D', "  Date: " + old.date + "/" + support::ShortStamp());
  support::Log('D', "  From: " + old.sender + "/" + PrintedAddress(tic.from));
  Replace(number, HashOf(key), static_cast<int32_t>(writes_));
  Append(EntryOfTic(tic, support::FieldRight(CrcText(tic), 8, '0')), static_cast<int32_t>(writes_));
  return true;
}

bool DupeBase::Add(const TicRecord* tic) {
  if (!loaded_ || tic == nullptr) return false;
  DupeEntry entry = EntryOfTic(*tic, CrcText(*tic));
  if (adds_++ % kMemoryCheckEvery == 0 && platform::AvailableMemory() <= kLowMemory) {
    support::Log('!', "Low Memory, for add to dupebase. Element not added!");
    return false;
  }
  Append(entry, static_cast<int32_t>(writes_));
  support::Log('*', "Updating dupebase...");
  return true;
}

// The records of the elements numbered `from` to `end` that were in the list of Write
// number `writes`, in list order, made as they are asked for.
DupeRecordSource DupeBase::Records(uint32_t from, uint32_t end, uint32_t writes) const {
  return [this, next = from, end, writes](std::span<DupeRecord> room) mutable {
    std::size_t filled = 0;
    for (; next < end && filled < room.size(); ++next) {
      const Element& element = elements_[next];
      if (InWrite(element, writes)) room[filled++] = RecordOf(entries_.Get(element.text));
    }
    return filled;
  };
}

// Replaces the file with the records of Write number `writes`, whose list ended before
// element `end`: the newest DUPELIMIT of the elements that were in the list then, oldest
// first.
bool DupeBase::Compact(uint32_t end, uint32_t writes) {
  const auto limit = static_cast<uint32_t>(settings_.limit);
  uint32_t from = end;
  for (uint32_t kept = 0; from > 0 && kept < limit; --from) {
    if (InWrite(elements_[from - 1], writes)) ++kept;
  }
  const int64_t written = ReplaceDupeFile(FilePath(), TemporaryPath(), Records(from, end, writes));
  if (written < 0) return false;
  file_records_ = written;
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
  const auto end = static_cast<uint32_t>(elements_.size());
  int64_t pending = 0;
  for (uint32_t number = on_disk_end_; number < end; ++number) {
    if (elements_[number].removed_after == kLive) ++pending;
  }
  const int64_t after = file_records_ + pending;
  // Compacting takes the list as this Write sees it (live elements only). When it fails,
  // the new records are appended all the same, so that no stored file goes unrecorded.
  const bool compacted = after > 2 * int64_t{settings_.limit} && Compact(end, writes_ + 1);
  if (!compacted) {
    if (!AppendDupeRecords(FilePath(), file_records_, Records(on_disk_end_, end, writes_ + 1),
                           settings_.sync)) {
      return false;
    }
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
