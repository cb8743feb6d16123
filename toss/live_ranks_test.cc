// live_ranks_test.cc -- positions in a list that grows at its end and loses elements anywhere.
#include "toss/live_ranks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tessera::toss {
namespace {

TEST(LiveRanksTest, RanksFollowAPlainListThroughGrowthAndRemovals) {
  std::mt19937 random(3);
  LiveRanks ranks;
  std::vector<uint32_t> list;  // element numbers in list order
  for (int step = 0; step < 5000; ++step) {
    if (list.empty() || random() % 3 != 0) {
      list.push_back(ranks.Append());
    } else {
      std::size_t index = random() % list.size();
      ranks.Remove(list[index]);
      ranks.Remove(list[index]);  // a second removal changes nothing
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (step % 97 == 0 || step > 4900) {
      for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(ranks.RankOf(list[i]), i) << step;
      ASSERT_EQ(ranks.RankOf(ranks.appended()), list.size());
    }
  }
}

}  // namespace
}  // namespace tessera::toss
