// packed_entries.cc -- the duplicate base's entries kept as packed texts.
#include "toss/packed_entries.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessera::toss {
namespace {

// A handle is the block's number above the offset inside the block.
constexpr uint32_t kOffsetBits = 16;
constexpr std::size_t kBlockSize = std::size_t{1} << kOffsetBits;
constexpr std::size_t kFieldMax = 255;

// The seven fields in their packed order; `Entry` is DupeEntry, const or not.
template <typename Entry>
auto FieldsOf(Entry& entry) {
  return std::array{&entry.file_name, &entry.area, &entry.crc,        &entry.sender,
                    &entry.reserved,  &entry.date, &entry.check_value};
}

}  // namespace

uint32_t PackedEntries::Add(const DupeEntry& entry) {
  std::size_t size = 0;
  for (const std::string* field : FieldsOf(entry)) size += 1 + std::min(field->size(), kFieldMax);
  if (blocks_.empty() || blocks_.back().size() + size > kBlockSize) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockSize);
  }
  std::string& block = blocks_.back();
  const auto handle = static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | block.size());
  for (const std::string* field : FieldsOf(entry)) {
    std::string_view text(*field);
    text = text.substr(0, kFieldMax);
    block += static_cast<char>(static_cast<unsigned char>(text.size()));
    block += text;
  }
  return handle;
}

DupeEntry PackedEntries::Get(uint32_t handle) const {
  const std::string& block = blocks_[handle >> kOffsetBits];
  std::size_t at = handle & (kBlockSize - 1);
  DupeEntry entry;
  for (std::string* field : FieldsOf(entry)) {
    const std::size_t size = static_cast<unsigned char>(block[at]);
    field->assign(block, at + 1, size);
    at += 1 + size;
  }
  return entry;
}

}  // namespace tessera::toss
