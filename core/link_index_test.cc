// link_index_test.cc -- links found by address as a scan of the link list would find them.
#include "core/link_index.h"

#include <gtest/gtest.h>

#include "core/index_test_support.h"

namespace tessera::core::testing {
namespace {

class LinkIndexTest : public ::testing::Test {
 protected:
  ~LinkIndexTest() override { support::DisposeList(links_, DisposeLink); }
  TsLink* Add(TsAddress* address, const char* name) {
    auto* link = NewLink(address, name, nullptr, nullptr, 0);
    support::ListAppend(links_, link);
    return link;
  }
  TsList* links_ = support::NewList();
};

TEST_F(LinkIndexTest, FindsTheFirstLinkOfAnAddressWhateverItsDomain) {
  TsLink* first = Add(NewAddress(2, 5020, 1, 0), "first");
  Add(NewAddress(2, 5020, 1, 0, "fidonet"), "second of the same address");
  TsLink* point = Add(NewAddress(2, 5020, 1, 1), "point");
  Add(nullptr, "no address");
  LinkIndex index(links_);
  EXPECT_EQ(index.Find(2, 5020, 1, 0), first);
  EXPECT_EQ(index.Find(*point->address), point);
  first->flags.send_level = 7;  // the index keeps the flags the link had when it was built
  const int32_t send_level = LinkIndex(links_).FindFlags(2, 5020, 1, 0)->send_level;
  EXPECT_EQ(send_level, 7);
  EXPECT_EQ(index.FindFlags(2, 5020, 3, 0), nullptr);
  EXPECT_EQ(index.Find(2, 5020, 2, 0), nullptr);
  EXPECT_EQ(index.Find(0, 0, 0, 0), nullptr);
  EXPECT_EQ(LinkIndex().Find(2, 5020, 1, 0), nullptr);
  EXPECT_EQ(LinkIndex(nullptr).Find(2, 5020, 1, 0), nullptr);
}

TEST_F(LinkIndexTest, ALinkWithoutZoneIsNeverFound) {
  Add(NewAddress(0, 5020, 1, 0), "zone 0");
  EXPECT_EQ(LinkIndex(links_).Find(0, 5020, 1, 0), nullptr);
}

TEST_F(LinkIndexTest, FindsEveryLinkOfALargeNode) {
  for (uint16_t net = 5000; net < 5004; ++net) {
    for (uint16_t node = 1; node <= 500; ++node) Add(NewAddress(2, net, node, node % 3), "link");
  }
  LinkIndex index(links_);
  for (int32_t i = 0; i < links_->count; ++i) {
    const auto* link = static_cast<const TsLink*>(support::ListItem(links_, i));
    const TsAddress& a = *link->address;
    ASSERT_EQ(index.Find(a.zone, a.net, a.node, a.point), link);
    ASSERT_EQ(index.Find(a.zone, a.net, a.node, a.point + 1), nullptr);
  }
}

}  // namespace
}  // namespace tessera::core::testing
