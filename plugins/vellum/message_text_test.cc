// message_text_test.cc -- line ends, address texts and echomail tails.
#include "plugins/vellum/message_text.h"

#include <gtest/gtest.h>

#include "support/address.h"

namespace tessera::vellum {
namespace {

using Lines = std::vector<std::string>;

TEST(MessageTextTest, SplitLines) {
  EXPECT_EQ(SplitLines("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("a\r\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
  EXPECT_EQ(SplitLines(std::string("a\rb\0junk\r", 9)), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("\x8D\xA5\r"), (Lines{"\x8D\xA5"}));  // code page 866 letters
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(MessageTextTest, JoinLinesEndsEveryLineWithCr) {
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\rb\r");
  EXPECT_EQ(SplitLines(JoinLines({"a", "", "b"})), (Lines{"a", "", "b"}));
}

TEST(MessageTextTest, AddressTextOmitsPointZero) {
  TsStoredAddress address{};
  ASSERT_TRUE(support::ParseAddress("2:5020/1.0@fidonet", &address));
  EXPECT_EQ(FtnAddressText(address), "2:5020/1");
  EXPECT_EQ(FtnAddressText(address, Domain::kAdd), "2:5020/1@fidonet");
  address.point = 3;
  EXPECT_EQ(FtnAddressText(address), "2:5020/1.3");
  EXPECT_EQ(FtnAddressText(TsStoredAddress{}), "");
}

TEST(MessageTextTest, EchomailTail) {
  TsStoredAddress from{};
  ASSERT_TRUE(support::ParseAddress("2:5020/1.5", &from));
  Lines lines{"Hello", ""};
  AddEchomailTail(&lines, "Tessera", from);
  EXPECT_EQ(lines, (Lines{"Hello", "", "--- Tessera", " * Origin: Tessera (2:5020/1.5)"}));

  AddEchomailTail(&lines, "Tessera", from);  // already ends with an origin line
  EXPECT_EQ(lines.size(), 4u);

  Lines torn{"Hello", "--- GoldED"};
  AddEchomailTail(&torn, "Tessera", from);
  EXPECT_EQ(torn, (Lines{"Hello", "--- GoldED", " * Origin: Tessera (2:5020/1.5)"}));
}

TEST(MessageTextTest, OriginLineFitsIn79Characters) {
  TsStoredAddress from{};
  ASSERT_TRUE(support::ParseAddress("2:5020/1", &from));
  Lines lines;
  AddEchomailTail(&lines, std::string(100, 'n'), from);
  EXPECT_EQ(lines.back().size(), 79u);
  EXPECT_TRUE(lines.back().ends_with(" (2:5020/1)"));
}

}  // namespace
}  // namespace tessera::vellum
