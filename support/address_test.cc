#include "support/address.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/language.h"
#include "support/list.h"
#include "support/test_helpers.h"

namespace tessera::support {
namespace {

TsStoredAddress Parsed(std::string_view text) {
  TsStoredAddress address{};
  EXPECT_TRUE(ParseAddress(text, &address)) << text;
  return address;
}

TEST(AddressTest, ParseTable) {
  struct Case {
    const char* text;
    bool ok;
    int zone, net, node, point;
    const char* domain;
  };
  const Case cases[] = {
      {"9:999/68.7", true, 9, 999, 68, 7, ""},
      {"9:999/68.7@fidonet", true, 9, 999, 68, 7, "fidonet"},
      {"9:999/68.7@fidonet.org", true, 9, 999, 68, 7, "fidonet"},
      {"2:5020/1@fidonet.org", true, 2, 5020, 1, 0, "fidonet"},
      {"9:999/68", true, 9, 999, 68, 0, ""},
      {"9:999/68.", true, 9, 999, 68, 0, ""},
      {"9:9x99/68", true, 9, 999, 68, 0, ""},
      {"2:0/5", true, 2, 0, 5, 0, ""},
      {"65535:65535/65535.65535", true, 65535, 65535, 65535, 65535, ""},
      {"12345:1/1", true, 12345, 1, 1, 0, ""},
      {"2:5020/1@averyveryverylongdomainname", true, 2, 5020, 1, 0, "averyveryverylon"},
      {"999/68", false, 0, 0, 0, 0, ""},
      {"0:1/2", false, 0, 0, 0, 0, ""},
      {"", false, 0, 0, 0, 0, ""},
      {";", false, 0, 0, 0, 0, ""},
      {":1/2", false, 0, 0, 0, 0, ""},         // no character before ":"
      {"123456:1/2", false, 0, 0, 0, 0, ""},   // six characters before ":"
      {"2:12345678/1", false, 0, 0, 0, 0, ""}, // "/" beyond position 12
      {"2/1:5", false, 0, 0, 0, 0, ""},        // "/" before ":"
      {"2:50.20/1", false, 0, 0, 0, 0, ""},    // node end before "/"
      {"65536:1/1", false, 0, 0, 0, 0, ""},
      {"2:65536/1", false, 0, 0, 0, 0, ""},
      {"2:1/65536", false, 0, 0, 0, 0, ""},
      {"2:1/1.65536", false, 0, 0, 0, 0, ""},
      {"2:/1", false, 0, 0, 0, 0, ""},
      {"2:1/", false, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    TsStoredAddress address{};
    address.zone = 77;
    EXPECT_EQ(ParseAddress(c.text, &address), c.ok) << c.text;
    EXPECT_EQ(address.zone, c.zone) << c.text;
    EXPECT_EQ(address.net, c.net) << c.text;
    EXPECT_EQ(address.node, c.node) << c.text;
    EXPECT_EQ(address.point, c.point) << c.text;
    EXPECT_EQ(DomainOf(address), c.domain) << c.text;
    EXPECT_EQ(address.flag, c.ok ? 1 : 0) << c.text;
  }
}

TEST(AddressTest, PrintAlwaysWritesThePoint) {
  EXPECT_EQ(PrintAddress(Parsed("9:999/68")), "9:999/68.0");
  EXPECT_EQ(PrintAddress(Parsed("2:5020/1.5@fidonet")), "2:5020/1.5");
  EXPECT_EQ(PrintAddress(TsStoredAddress{}), "");
  TsShortAddress short_address{2, 5020, 4, 0};
  EXPECT_EQ(PrintAddress(short_address), "2:5020/4.0");
}

TEST(AddressTest, AddressObjectsRoundTrip) {
  TsAddress* object = NewAddress(Parsed("2:5020/1.5@fidonet"));
  EXPECT_EQ(object->zone, 2);
  EXPECT_STREQ(object->domain, "fidonet");
  EXPECT_EQ(object->flag, 1);
  TsAddress* copy = CopyAddress(*object);
  EXPECT_NE(copy->domain, object->domain);
  EXPECT_TRUE(SameAddress(ToStored(*copy), Parsed("2:5020/1.5")));
  EXPECT_EQ(DomainOf(ToStored(*copy)), "fidonet");
  DisposeAddress(object);
  DisposeAddress(copy);
  DisposeAddress(nullptr);
  TsAddress* plain = NewAddress(Parsed("1:2/3"));
  EXPECT_EQ(plain->domain, nullptr);
  DisposeAddress(plain);
}

class ExpandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string lines;
    for (int i = 1; i < 164; ++i) lines += "message " + std::to_string(i) + "\r\n";
    lines += "Bad address\r\n";
    dir_.Write("TESSERA.LNG", lines);
    SetLanguageHome(dir_.path());
    SetPreviousAddress(Parsed("9:999/100"));
  }
  void TearDown() override { SetPreviousAddress(TsStoredAddress{}); }
  testing::TempDir dir_;
  testing::LogCapture log_;
};

TEST_F(ExpandTest, PartialAddressesUseThePreviousOne) {
  EXPECT_EQ(ExpandAddress("200"), "9:999/200");
  EXPECT_EQ(ExpandAddress("888/1"), "9:888/1");
  EXPECT_EQ(ExpandAddress("2"), "9:888/2");
  EXPECT_EQ(ExpandAddress(".5"), "9:888/2.5");
  EXPECT_EQ(ExpandAddress("-7.1"), "9:888/7.1");
  EXPECT_EQ(ExpandAddress("2:5020/1.3 junk"), "2:5020/1.3");
  EXPECT_TRUE(SameAddress(PreviousAddress(), Parsed("2:5020/1.3")));
  EXPECT_EQ(ExpandAddress("2:5020/1.3"), "2:5020/1.3");  // equals the previous one
  EXPECT_EQ(ExpandAddress(""), "");
  EXPECT_TRUE(log_.lines().empty()) << log_.All();
}

TEST_F(ExpandTest, FailureLogsLanguageMessage164) {
  EXPECT_EQ(ExpandAddress("abc/x"), "");
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "!Bad address: abc/x");
  EXPECT_TRUE(SameAddress(PreviousAddress(), Parsed("9:999/100")));
}

TEST_F(ExpandTest, RelativePrint) {
  SetPreviousAddress(Parsed("2:5020/1"));
  EXPECT_EQ(PrintRelative(Parsed("2:5020/1")), "2:5020/1.0");  // a list starts in full
  EXPECT_EQ(PrintRelative(Parsed("2:5020/7")), "7");
  EXPECT_EQ(PrintRelative(Parsed("2:5020/7.3")), "7.3");
  EXPECT_EQ(PrintRelative(Parsed("2:5020/8.3")), "8.3");  // same point, still written
  EXPECT_EQ(PrintRelative(Parsed("2:5020/9")), "9.0");    // differs from 3
  EXPECT_EQ(PrintRelative(Parsed("2:463/1")), "463/1");
  EXPECT_EQ(PrintRelative(Parsed("1:2/3")), "1:2/3.0");
  EXPECT_EQ(PrintRelative(std::string_view("-1:2/4")), "-4");
  EXPECT_EQ(PrintRelative(TsStoredAddress{}), "");
  EXPECT_EQ(PrintRelative(std::string_view("nonsense")), "");
  EXPECT_TRUE(SameAddress(PreviousAddress(), Parsed("1:2/4")));
}

TEST_F(ExpandTest, RelativeListReadsBackThroughExpansion) {
  const char* list[] = {"2:5020/1", "2:5020/1.4", "2:5020/7.4", "2:5020/9", "2:463/1.2", "3:1/1"};
  SetPreviousAddress(Parsed(list[0]));
  std::string printed[6];
  for (int i = 0; i < 6; ++i) printed[i] = PrintRelative(Parsed(list[i]));
  SetPreviousAddress(Parsed("1:1/1"));
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(SameAddress(Parsed(ExpandAddress(printed[i])), Parsed(list[i])))
        << list[i] << " printed as " << printed[i];
  }
}

TEST(AddressDeathTest, ExpansionWithoutLanguageFileEndsWith254) {
  testing::TempDir empty;
  SetLanguageHome(empty.path());
  SetPreviousAddress(Parsed("9:999/100"));
  EXPECT_EXIT(ExpandAddress("x/y:"), ::testing::ExitedWithCode(254),
              "");
  SetPreviousAddress(TsStoredAddress{});
}

TEST(AddressTest, OwnAddressForZone) {
  TsList* own = NewList();
  EXPECT_EQ(OwnAddressForZone(own, 2), 0);
  ListAppend(own, NewAddress(Parsed("2:5020/1")));
  ListAppend(own, NewAddress(Parsed("9:999/68")));
  ListAppend(own, NewAddress(Parsed("9:999/69")));
  EXPECT_EQ(OwnAddressForZone(own, 9), 1);
  EXPECT_EQ(OwnAddressForZone(own, 2), 0);
  EXPECT_EQ(OwnAddressForZone(own, 3), 0);
  EXPECT_EQ(OwnAddressForZone(own, 0), 0);
  EXPECT_EQ(OwnAddressForZone(nullptr, 9), 0);
  DisposeList(own, DisposeAddress);
}

}  // namespace
}  // namespace tessera::support
