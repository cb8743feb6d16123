// record_arena_test.cc -- bulk record memory, and disposal of lists that mix it with malloc'd
// records.
#include "core/record_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/compiled_records.h"
#include "core/fileecho_builder.h"
#include "core/index_test_support.h"
#include "core/pascal_string.h"
#include "support/test_helpers.h"

namespace tessera::core::testing {
namespace {

TEST(RecordArena, HandsOutZeroedMemoryItOwnsUntilReleased) {
  RecordArena arena;
  EXPECT_FALSE(arena.Owns(&arena));
  std::vector<unsigned char*> pieces;
  for (std::size_t size : {1, 7, 300, 70000, 5'000'000, 13}) {
    auto* piece = static_cast<unsigned char*>(arena.Allocate(size));
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(piece[i], 0) << size;
    std::memset(piece, 0xFF, size);
    pieces.push_back(piece);
    EXPECT_TRUE(arena.Owns(piece));
    EXPECT_TRUE(arena.Owns(piece + size - 1));
  }
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(arena.Owns(arena.New<TsSubscription>()));
  void* heap = std::malloc(16);
  EXPECT_FALSE(arena.Owns(heap));
  std::free(heap);
  arena.Release();
  for (unsigned char* piece : pieces) EXPECT_FALSE(arena.Owns(piece));
}

TEST(RecordArena, TextsAndAddresses) {
  RecordArena arena;
  EXPECT_EQ(arena.CopyText(""), nullptr);
  char* text = arena.CopyText(std::string_view("AREA.ONE and more", 8));
  EXPECT_STREQ(text, "AREA.ONE");
  // Records sit at any byte in the arena: packed fields are read by value, not bound.
  TsAddress* address = arena.NewAddress(2, 5020, 1, 3, "fidonet", 0);
  EXPECT_EQ(support::PrintAddress(*address), "2:5020/1.3");
  const char* domain = address->domain;
  EXPECT_STREQ(domain, "fidonet");
  const int flag = address->flag;
  EXPECT_EQ(flag, 0);
  const char* no_domain = arena.NewAddress(2, 5020, 1, 0, "", 1)->domain;
  EXPECT_EQ(no_domain, nullptr);
}

// A fileecho built in the library's arena whose subscriptions a program changes as the
// robot does: it takes one out and frees it, and adds one of its own. Disposal frees the
// malloc'd records and leaves the arena's alone (the sanitizer build tells a wrong free
// or a leak).
TEST(RecordArena, DisposalFreesWhatAProgramAddedToAnArenaRecord) {
  TsList* links = ListOf({NewLink(NewAddress(2, 5020, 1, 0), "one", nullptr, nullptr, 0)});
  auto block = std::make_unique<FileechoBlock>();
  std::memset(block.get(), 0, sizeof(FileechoBlock));
  AssignPascal(&block->name, "AREA");
  AssignPascal(&block->path, "/files//area/");
  AssignPascal(&block->flags, "-P2:5020/9 -S1");
  block->links[0] = LinkEntry{2, 5020, 1, 0, {}, 1, '-'};
  block->links[1] = LinkEntry{2, 5020, 2, 0, {}, 1, '-'};  // no link record: dropped
  TsFileecho* fileecho = BuildFileecho(*block, LinkIndex(links), nullptr, State().arena);
  EXPECT_TRUE(State().arena.Owns(fileecho));
  const char* path = fileecho->path;
  EXPECT_EQ(std::string(path), platform::CurrentDrive() + support::testing::Native("/files/area"));
  EXPECT_EQ(support::PrintAddress(*fileecho->flags.hatch_address), "2:5020/9.0");
  ASSERT_EQ(support::ListCount(fileecho->subscriptions), 1);
  EXPECT_FALSE(State().arena.Owns(fileecho->subscriptions));

  support::ListAppend(fileecho->subscriptions, NewSubscription(NewAddress(2, 5020, 3, 0), '&'));
  auto* removed = static_cast<TsSubscription*>(support::ListRemoveAt(fileecho->subscriptions, 0));
  EXPECT_FALSE(State().arena.Owns(removed));
  support::DisposeAddress(removed->address);
  std::free(removed);
  DisposeFileecho(fileecho);
  support::DisposeList(links, DisposeLink);
}

}  // namespace
}  // namespace tessera::core::testing
