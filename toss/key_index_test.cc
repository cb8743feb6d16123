// key_index_test.cc -- the flat table against a plain multimap, with crowded hashes.
#include "toss/key_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace tessera::toss {
namespace {

// Drives a KeyIndex and a multimap with the same random inserts and erases, and after each step
// compares what both hold under one hash. The generator has a fixed seed, so a failing step can be
// repeated. Numbers come from a counter and are not reused, so each hash and number pair occurs
// once. The second test covers an index that has no table yet.
TEST(KeyIndexTest, FindsWhatAPlainMultimapFinds) {
  std::mt19937 random(5);
  for (uint32_t hashes : {3u, 64u, 1000u, 0u}) {  // 0: any 32-bit hash
    KeyIndex index;
    std::multimap<uint32_t, uint32_t> model;  // hash -> number
    uint32_t next = 0;
    for (int step = 0; step < 20000; ++step) {
      const uint32_t hash = hashes == 0 ? static_cast<uint32_t>(random()) : random() % hashes;
      if (random() % 3 != 0 || model.empty()) {
        index.Insert(hash, next);
        model.emplace(hash, next++);
      } else {
        auto victim = model.begin();
        std::advance(victim, random() % model.size());
        index.Erase(victim->first, victim->second);
        model.erase(victim);
      }
      // Every number under a hash is found, and nothing else.
      const uint32_t probe = step % 2 == 0 || model.empty() ? hash : model.begin()->first;
      auto [first, last] = model.equal_range(probe);
      std::set<uint32_t> expected, found;
      for (auto it = first; it != last; ++it) expected.insert(it->second);
      // Refusing each number makes Find walk the run to its empty slot, so all entries under the
      // hash pass by; a number seen twice fails the insert.
      index.Find(probe, [&](uint32_t number) {
        EXPECT_TRUE(found.insert(number).second) << number;
        return false;
      });
      ASSERT_EQ(found, expected) << "hashes " << hashes << " step " << step;
      if (!expected.empty()) {
        const uint32_t wanted = *expected.rbegin();
        EXPECT_EQ(index.Find(probe, [&](uint32_t number) { return number == wanted; }), wanted);
      }
    }
    if (hashes != 0) {  // a hash never inserted
      // With 3 hashes the probe is 10. The predicate accepts everything, so only the comparison of
      // the stored hash can keep other entries out.
      EXPECT_EQ(index.Find(hashes + 7, [](uint32_t) { return true; }), KeyIndex::kNone);
    }
  }
}

TEST(KeyIndexTest, AnEmptyIndexFindsNothingAndErasesNothing) {
  KeyIndex index;
  index.Erase(1, 2);
  EXPECT_EQ(index.Find(1, [](uint32_t) { return true; }), KeyIndex::kNone);
}

}  // namespace
}  // namespace tessera::toss
