// record_arena.h -- bulk memory for the many small records CORE.DLL builds for one run.
//
// A large node has hundreds of thousands of records and texts: configuration lines,
// fileechos with their texts, description entries. They are carved
// from a few large blocks instead of taking one malloc each, and the blocks are released
// whole by disposeconfig. Records start aligned as malloc's would; texts are not aligned. The disposal
// routines of records.h leave memory an arena owns alone. Only kinds that programs never
// take out of their lists and free live here: subscriptions, which the robot removes and
// frees, are malloc'd one by one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::core {

class RecordArena {
 public:
  RecordArena() = default;
  ~RecordArena() { Release(); }
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  // `size` zero bytes that live until Release, at a multiple of `alignment`.
  void* Allocate(std::size_t size, std::size_t alignment = 1);
  // A record starts where malloc would put it, so that code reading its fields (plug-ins,
  // and C++ that binds a reference to a field) sees the alignment it always had.
  template <typename T>
  T* New() {
    return static_cast<T*>(Allocate(sizeof(T), alignof(std::max_align_t)));
  }
  // A null-terminated copy of `text`; null for an empty text (the rule of text fields).
  char* CopyText(std::string_view text);
  // An address object with a copy of `domain` (null when empty).
  TsAddress* NewAddress(uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                        std::string_view domain, uint8_t flag);

  // True when `memory` lies in one of the arena's blocks.
  bool Owns(const void* memory) const;
  // Frees every block: all memory handed out before is gone.
  void Release();

 private:
  struct Block {
    char* start;
    std::size_t size;
  };
  void AddBlock(std::size_t at_least);

  std::vector<Block> blocks_;  // sorted by start, for Owns
  char* next_ = nullptr;       // free space of the newest block
  std::size_t left_ = 0;
  std::size_t next_block_size_ = 0;
  mutable std::size_t last_hit_ = 0;  // the block Owns found last: disposal walks in order
};

}  // namespace tessera::core
