// name_table.cc -- open addressing over names in CP866 upper case.
#include "platform/posix/name_table.h"

#include "platform/posix/upper_byte.h"

namespace tessera::platform::posix {
namespace {

uint32_t UpperHash(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a, then mixed so that the low bits spread
  for (char c : name) hash = (hash ^ UpperByte(c)) * 16777619u;
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  return hash;
}

bool SameUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperByte(a[i]) != UpperByte(b[i])) return false;
  }
  return true;
}

size_t PowerOfTwoAtLeast(size_t count) {
  size_t size = 16;
  while (size < count) size *= 2;
  return size;
}

}  // namespace

void NameTable::Add(std::string_view name) {
  entries_.push_back(Entry{std::string(name), UpperHash(name)});
}

void NameTable::Remove(std::string_view name) {
  Index();
  uint32_t hash = UpperHash(name);
  size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].entry != kEmpty; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && entries_[slot.entry].live && entries_[slot.entry].name == name) {
      Kill(slot.entry);
      break;
    }
  }
  if (dead_ > 64 && dead_ * 2 > entries_.size()) Rebuild(slots_.size());
}

const std::string* NameTable::Find(std::string_view name) {
  Index();
  uint32_t hash = UpperHash(name);
  size_t mask = slots_.size() - 1;
  const std::string* other_case = nullptr;
  for (size_t at = hash & mask; slots_[at].entry != kEmpty; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    const Entry& entry = entries_[slot.entry];
    if (slot.hash != hash || !entry.live || !SameUpper(entry.name, name)) continue;
    if (entry.name == name) return &entry.name;
    if (other_case == nullptr) other_case = &entry.name;
  }
  return other_case;
}

void NameTable::Index() {
  if (slots_.empty() || entries_.size() * 2 > slots_.size()) {
    Rebuild(2 * (entries_.size() - dead_) + 1);
    return;
  }
  for (size_t i = indexed_; i < entries_.size(); ++i) Place(static_cast<uint32_t>(i));
  indexed_ = entries_.size();
}

void NameTable::Rebuild(size_t slots) {
  if (dead_ > 0) {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.live; });
    dead_ = 0;
  }
  slots_.assign(PowerOfTwoAtLeast(slots), Slot{});
  for (size_t i = 0; i < entries_.size(); ++i) Place(static_cast<uint32_t>(i));
  indexed_ = entries_.size();
}

bool NameTable::Place(uint32_t entry) {
  uint32_t hash = entries_[entry].hash;
  size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at].entry != kEmpty; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && entries_[slot.entry].live &&
        entries_[slot.entry].name == entries_[entry].name) {
      Kill(entry);
      return false;
    }
  }
  slots_[at] = Slot{hash, entry};
  return true;
}

void NameTable::Kill(uint32_t entry) {
  entries_[entry].live = false;
  entries_[entry].name = std::string();
  ++dead_;
}

}  // namespace tessera::platform::posix
