// links_lines_test.cc -- subscribers written as Links lines, relative and wrapped.
#include "robot/links_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/address.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

// A fileecho whose subscriptions are `addresses` ("-" in front: paused).
class Subscribers {
 public:
  // A text that does not parse fails the test but does not stop it, so the list still gets one
  // item per address and the counts in a later failure stay readable.
  explicit Subscribers(const std::vector<std::string>& addresses) {
    fileecho_.subscriptions = support::NewList();
    for (std::string text : addresses) {
      const bool paused = text[0] == '-';
      if (paused) text.erase(0, 1);
      TsStoredAddress address{};
      EXPECT_TRUE(support::ParseAddress(text, &address)) << text;
      address.flag = paused ? 0 : 1;
      // The zeroed allocation leaves the fields not set here at zero; the address is a second
      // allocation that the item merely points to.
      auto* subscription = static_cast<TsSubscription*>(std::calloc(1, sizeof(TsSubscription)));
      subscription->address = support::NewAddress(address);
      subscription->mode = '&';
      support::ListAppend(fileecho_.subscriptions, subscription);
    }
  }
  ~Subscribers() {
    // The addresses go before the list, because they can be reached through its items alone.
    for (int32_t i = 0; i < support::ListCount(fileecho_.subscriptions); ++i)
      support::DisposeAddress(
          static_cast<TsSubscription*>(support::ListItem(fileecho_.subscriptions, i))->address);
    support::DisposeList(fileecho_.subscriptions, nullptr);
  }
  const TsFileecho& fileecho() const { return fileecho_; }

 private:
  TsFileecho fileecho_{};
};

TEST(LinksLines, RelativeFromAFullFirstAddressWhateverCameBefore) {
  TsStoredAddress elsewhere{};
  ASSERT_TRUE(support::ParseAddress("2:5020/7", &elsewhere));
  // The helper already holds the very address that comes first below, so a first entry written
  // relative to it would come out shortened instead of as 2:5020/7.0.
  support::SetPreviousAddress(elsewhere);
  Subscribers subscribers({"2:5020/7", "2:5020/8.1", "-2:5020/9", "2:463/1", "1:1/1"});
  // The point is written when it differs from the one before: after 8.1 the paused 9 needs its .0,
  // while 463/1 follows a point 0 and drops it. The net goes when it is the same, and a new zone
  // brings back the full form, 1:1/1.0.
  EXPECT_EQ(LinksLines(subscribers.fileecho()),
            std::vector<std::string>{"Links     2:5020/7.0 8.1 -9.0 463/1 1:1/1.0"});
  EXPECT_TRUE(LinksLines(Subscribers({}).fileecho()).empty());
}

TEST(LinksLines, LongListsWrapAfterAHundredCharacters) {
  std::vector<std::string> addresses;
  for (int net = 1; net <= 40; ++net) addresses.push_back("2:" + std::to_string(5000 + net) + "/1");
  const std::vector<std::string> lines = LinksLines(Subscribers(addresses).fileecho());
  // The first address takes 10 characters and each of the other 39 takes 7 with its blank, 283 in
  // all, which two lines of little more than 100 cannot hold.
  ASSERT_GE(lines.size(), 3u);
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("Links     ", 0), 0u);
    EXPECT_LE(line.size(), 10u + 100u + 12u);  // the address that passed 100 ends the line
    EXPECT_NE(line.back(), ' ');
    // The added blank stands in for the separator lost at a line break, and also lets " 5040/1 "
    // match although that address ends the last line.
    all += line.substr(10) + " ";
  }
  EXPECT_EQ(all.rfind("2:5001/1.0 5002/1 5003/1 ", 0), 0u);
  EXPECT_NE(all.find(" 5040/1 "), std::string::npos);
}

}  // namespace
}  // namespace tessera::robot
