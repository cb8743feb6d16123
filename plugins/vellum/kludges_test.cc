// kludges_test.cc -- INTL, FMPT, TOPT and MSGID lines.
#include "plugins/vellum/kludges.h"

#include <gtest/gtest.h>

#include "support/address.h"

namespace tessera::vellum {
namespace {

TsStoredAddress Address(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  TsStoredAddress address{};
  address.zone = zone;
  address.net = net;
  address.node = node;
  address.point = point;
  address.flag = 1;
  return address;
}

TEST(KludgesTest, IntlFmptToptCompleteTheAddresses) {
  TsStoredAddress from = Address(0, 5020, 1, 0), to = Address(0, 451, 30, 0);
  ApplyAddressKludges({"\x01INTL 1:451/30 2:5020/1",
                       "\x01"
                       "FMPT 7",
                       "\x01TOPT 12", "text"},
                      9, &from, &to);
  EXPECT_EQ(support::PrintAddress(from), "2:5020/1.7");
  EXPECT_EQ(support::PrintAddress(to), "1:451/30.12");
}

TEST(KludgesTest, WithoutKludgesTheMainZoneAndPointZero) {
  TsStoredAddress from = Address(0, 5020, 1, 3), to = Address(0, 5020, 2, 4);
  ApplyAddressKludges({"Hello", "FMPT 7 is not a kludge"}, 2, &from, &to);
  EXPECT_EQ(support::PrintAddress(from), "2:5020/1.0");
  EXPECT_EQ(support::PrintAddress(to), "2:5020/2.0");
}

TEST(KludgesTest, NetmailPostLines) {
  auto lines = KludgesForPost(MessageKind::kNetmail, Address(2, 5020, 1, 5), Address(1, 451, 30, 0),
                              Msgid::kAdd);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\x01INTL 1:451/30 2:5020/1");
  EXPECT_EQ(lines[1],
            "\x01"
            "FMPT 5");
  EXPECT_EQ(lines[2].substr(0, 19), "\x01MSGID: 2:5020/1.5 ");
  EXPECT_EQ(lines[2].size(), 19u + 8u);
}

TEST(KludgesTest, EchomailPostHasOnlyAMsgid) {
  auto lines = KludgesForPost(MessageKind::kEchomail, Address(2, 5020, 1, 0), TsStoredAddress{},
                              Msgid::kAdd);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("\x01MSGID: 2:5020/1 "));
  EXPECT_TRUE(KludgesForPost(MessageKind::kEchomail, Address(2, 5020, 1, 0), TsStoredAddress{},
                             Msgid::kOmit)
                  .empty());
}

TEST(KludgesTest, MsgidsOfOneRunDiffer) {
  TsStoredAddress from = Address(2, 5020, 1, 0);
  EXPECT_NE(NewMsgid(from), NewMsgid(from));
}

TEST(KludgesTest, KludgeValue) {
  std::string value;
  EXPECT_TRUE(KludgeValue("\x01MSGID: 2:5020/1 abcd", "MSGID", &value));
  EXPECT_EQ(value, "2:5020/1 abcd");
  EXPECT_TRUE(
      KludgeValue("\x01"
                  "FLAGS DIR K/S",
                  "FLAGS", &value));
  EXPECT_EQ(value, "DIR K/S");
  // A value of one character keeps it.
  EXPECT_TRUE(KludgeValue("\x01PID: x", "PID", &value));
  EXPECT_EQ(value, "x");
  EXPECT_TRUE(KludgeValue("\x01PID: y ", "PID", &value));
  EXPECT_EQ(value, "y");
  EXPECT_FALSE(KludgeValue("\x01INTLX 1", "INTL", &value));
  EXPECT_FALSE(KludgeValue("INTL 1:1/1 2:2/2", "INTL", &value));
}

}  // namespace
}  // namespace tessera::vellum
