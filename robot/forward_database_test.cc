// forward_database_test.cc -- FORWARD.DAT lines and the order of the forward list.
#include "robot/forward_database.h"

#include <gtest/gtest.h>

#include "robot/robot_test_support.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

// Checks the order of the forward list, its refusal of duplicates and the text written to
// FORWARD.DAT. The helper turns address text into the stored form that NewForward takes.
TsStoredAddress Address(const char* text) {
  TsStoredAddress address{};
  EXPECT_TRUE(support::ParseAddress(text, &address));
  return address;
}

// Records go in as ZED, ALPHA, ALPHA but come out sorted by area and then by address, whatever
// their time values.
TEST(ForwardDatabase, LinesInListOrderWithoutDuplicates) {
  testing::NodeFolder node;
  char* home = support::CopyText(node.path().c_str());
  TsSetup setup{};
  setup.home = home;
  EXPECT_TRUE(AddForward(setup, NewForward("100", "ZED", Address("2:5020/2"), "")));
  EXPECT_TRUE(AddForward(setup, NewForward("101", "ALPHA", Address("2:5020/3"), "-0")));
  EXPECT_TRUE(AddForward(setup, NewForward("102", "ALPHA", Address("1:1/1"), "-0")));
  // A missing point equals point 0, so this repeats the first record; the different time and flag
  // do not make it a new one.
  EXPECT_FALSE(AddForward(setup, NewForward("103", "ZED", Address("2:5020/2.0"), "-0")));
  ASSERT_TRUE(WriteForwardDatabase(setup));
  EXPECT_EQ(node.Read("FORWARD.DAT"),
            "102 ALPHA 1:1/1.0 -0\r\n101 ALPHA 2:5020/3.0 -0\r\n100 ZED 2:5020/2.0 \r\n");

  auto* first = static_cast<TsForward*>(support::ListItem(setup.forwards, 0));
  RemoveForward(setup, first);
  EXPECT_EQ(support::ListCount(setup.forwards), 2);
  for (int32_t i = 0; i < support::ListCount(setup.forwards); ++i)
    DisposeForward(static_cast<TsForward*>(support::ListItem(setup.forwards, i)));
  // The loop above has already disposed of the records, so the callback does nothing, to avoid
  // freeing them twice.
  support::DisposeList(setup.forwards, [](void*) {});
  std::free(home);
}

}  // namespace
}  // namespace tessera::robot
