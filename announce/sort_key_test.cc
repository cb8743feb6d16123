// sort_key_test.cc -- ANNOUNCESORT: the key words and the orders they give.
#include "announce/sort_key.h"

#include <gtest/gtest.h>

#include "support/address.h"

namespace tessera::announce {
namespace {

// Checks the two halves of the setting apart: first the word that picks a key, then the order each
// key gives. For the order, four TICs are built in memory and sorted, and their read orders are
// compared, which names each TIC by its place in the input. The values contain ties on purpose,
// because the tie rule is part of the result.
TEST(SortKeyTest, TheFirstWordNamesTheKey) {
  const std::pair<const char*, SortKey> cases[] = {
      {nullptr, SortKey::kNone},     {"", SortKey::kNone},       {"AREA", SortKey::kArea},
      {"FILE SIZE", SortKey::kFile}, {"  FROM", SortKey::kFrom}, {"ORIGIN", SortKey::kOrigin},
      {"SIZE", SortKey::kSize},      {"DATE", SortKey::kDate},   {"NAME", SortKey::kNone},
      {"AREAS", SortKey::kNone},
  };
  for (const auto& [setting, key] : cases) {
    EXPECT_EQ(SortKeyOf(setting), key) << (setting == nullptr ? "(null)" : setting);
  }
}

AnnounceTic Tic(int64_t order, const char* area, const char* file, const char* from,
                const char* origin, int32_t size, int64_t written) {
  AnnounceTic tic;
  tic.record = toss::NewTicRecord();
  tic.record->area = toss::ReplaceText(tic.record->area, area);
  tic.record->file = toss::ReplaceText(tic.record->file, file);
  TsStoredAddress address{};
  if (support::ParseAddress(from, &address))
    tic.record->from = toss::ReplaceAddress(tic.record->from, address);
  if (support::ParseAddress(origin, &address))
    tic.record->origin = toss::ReplaceAddress(tic.record->origin, address);
  tic.size = size;
  tic.written_ns = written;
  tic.read_order = order;
  return tic;
}

// The read order of the TICs after sorting by `key`.
std::vector<int64_t> OrderBy(SortKey key) {
  std::vector<AnnounceTic> tics;
  tics.push_back(Tic(0, "B.AREA", "ZED.ZIP", "2:5020/10", "1:1/1", 300, 30));
  tics.push_back(Tic(1, "A.AREA", "alpha.zip", "2:5020/9.1", "", -5, 10));
  tics.push_back(Tic(2, "B.AREA", "Beta.zip", "", "2:5020/9.1", 300, 20));
  // Zone 65535 is the highest 16-bit value; a signed comparison would put it before the others.
  tics.push_back(Tic(3, "A.AREA", "ALPHA.ZIP", "2:5020/9", "65535:1/1", 20, 10));
  SortTics(key, &tics);
  std::vector<int64_t> order;
  for (const AnnounceTic& tic : tics) order.push_back(tic.read_order);
  return order;
}

TEST(SortKeyTest, EqualKeysPutTheTicReadLaterFirst) {
  using Order = std::vector<int64_t>;
  EXPECT_EQ(OrderBy(SortKey::kNone), (Order{3, 2, 1, 0}));
  // TICs 1 and 3 share A.AREA and 0 and 2 share B.AREA; in each pair the later one leads.
  EXPECT_EQ(OrderBy(SortKey::kArea), (Order{3, 1, 2, 0}));
  EXPECT_EQ(OrderBy(SortKey::kFile), (Order{3, 2, 0, 1}));  // upper case before lower case
  // Addresses compare as numbers: node 9 comes before 9.1, and both before 10, which as text would
  // come first.
  EXPECT_EQ(OrderBy(SortKey::kFrom), (Order{2, 3, 1, 0}));  // no address first
  EXPECT_EQ(OrderBy(SortKey::kOrigin), (Order{1, 0, 2, 3}));
  // The sizes are -5, 20, 300 and 300, so the negative one leads and TIC 2 wins the tie with TIC
  // 0.
  EXPECT_EQ(OrderBy(SortKey::kSize), (Order{1, 3, 2, 0}));
  EXPECT_EQ(OrderBy(SortKey::kDate), (Order{3, 1, 2, 0}));
}

}  // namespace
}  // namespace tessera::announce
