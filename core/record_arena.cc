// record_arena.cc -- bulk memory for the many small records CORE.DLL builds for one run.
#include "core/record_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tessera::core {
namespace {

// Small configurations (and tests) stay small; a large node needs a few dozen blocks.
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{4} << 20;

}  // namespace

void* RecordArena::Allocate(std::size_t size, std::size_t alignment) {
  std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
  if (size + pad > left_) {
    AddBlock(size + alignment);
    pad = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
  }
  next_ += pad;
  left_ -= pad;
  void* memory = next_;
  next_ += size;
  left_ -= size;
  return memory;
}

char* RecordArena::CopyText(std::string_view text) {
  if (text.empty()) return nullptr;
  auto* copy = static_cast<char*>(Allocate(text.size() + 1));
  std::memcpy(copy, text.data(), text.size());
  return copy;  // the terminating zero came with the block
}

TsAddress* RecordArena::NewAddress(uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                                   std::string_view domain, uint8_t flag) {
  auto* address = New<TsAddress>();
  *address = TsAddress{zone, net, node, point, CopyText(domain), flag};
  return address;
}

bool RecordArena::Owns(const void* memory) const {
  const char* at = static_cast<const char*>(memory);
  auto inside = [at](const Block& block) {
    return !std::less<const char*>()(at, block.start) &&
           std::less<const char*>()(at, block.start + block.size);
  };
  if (blocks_.empty()) return false;
  if (inside(blocks_[last_hit_])) return true;
  auto after = std::upper_bound(
      blocks_.begin(), blocks_.end(), at,
      [](const char* p, const Block& block) { return std::less<const char*>()(p, block.start); });
  if (after == blocks_.begin() || !inside(*(after - 1))) return false;
  last_hit_ = static_cast<std::size_t>(after - 1 - blocks_.begin());
  return true;
}

void RecordArena::Release() {
  for (const Block& block : blocks_) std::free(block.start);
  blocks_.clear();
  next_ = nullptr;
  left_ = 0;
  next_block_size_ = 0;
  last_hit_ = 0;
}

void RecordArena::AddBlock(std::size_t at_least) {
  next_block_size_ = std::clamp(next_block_size_ * 2, kFirstBlock, kLargestBlock);
  const std::size_t size = std::max(at_least, next_block_size_);
  auto* start = static_cast<char*>(std::calloc(1, size));
  if (start == nullptr) std::abort();
  const Block block{start, size};
  blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), block,
                                  [](const Block& a, const Block& b) {
                                    return std::less<const char*>()(a.start, b.start);
                                  }),
                 block);
  last_hit_ = 0;
  next_ = start;
  left_ = size;
}

}  // namespace tessera::core
