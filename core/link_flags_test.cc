// link_flags_test.cc -- link and fileecho flag tokens, their renderings and subscription modes.
#include <gtest/gtest.h>

#include "core/fileecho_builder.h"
#include "core/fileecho_flags.h"
#include "core/index_test_support.h"
#include "core/link_flags.h"

namespace tessera::core::testing {
namespace {

TsLinkFlags Parse(const std::string& text) {
  TsLinkFlags flags = BuiltInLinkFlags();
  ParseLinkFlags(text, &flags);
  return flags;
}

TEST(LinkFlags, BuiltInRendering) {
  EXPECT_EQ(RenderLinkFlags(BuiltInLinkFlags()), "-A+L000000+S000000+W000000-P-O+N-V-I-Y-R-K-H-C");
}

TEST(LinkFlags, MinusFormWinsAndOrderDoesNotMatter) {
  ServiceRecorder recorder;
  EXPECT_EQ(+(Parse("-A+A").a), 0);
  EXPECT_EQ(+(Parse("+A-A").a), 0);
  EXPECT_EQ(+(Parse("+L5-L7").level), 7);
  EXPECT_EQ(+(Parse("+R+V+K+H+C+I+Y+P-N").r), 1);
  EXPECT_EQ(+(Parse("+O12").forward_quota), 12);
  EXPECT_EQ(+(Parse("+O12-O").forward_quota), 0);
  EXPECT_TRUE(ServiceRecorder::calls().empty());
}

TEST(LinkFlags, NumbersTakeAtMostSixDigits) {
  ServiceRecorder recorder;
  EXPECT_EQ(+(Parse("+L1234567").level), 123456);
  EXPECT_EQ(+(Parse("+S12+W3").send_level), 12);
  EXPECT_EQ(+(Parse("+S12+W3").receive_level), 3);
}

TEST(LinkFlags, ALevelWithoutDigitsLogsAndGivesZero) {
  ServiceRecorder recorder;
  TsLinkFlags flags = BuiltInLinkFlags();
  flags.level = 9;
  ParseLinkFlags("+LX", &flags);
  EXPECT_EQ(+(flags.level), 0);
  ParseLinkFlags("-Sx+Wy+Oz", &flags);
  EXPECT_EQ(ServiceRecorder::Texts(TS_SERVICE_LOG),
            (std::vector<std::string>{"!+L not correctly defined, default loaded [0] ...",
                                      "!+S not correctly defined, default loaded [0] ...",
                                      "!+W not correctly defined, default loaded [0] ...",
                                      "!+O not correctly defined, default loaded [0] ..."}));
}

TEST(LinkFlags, ParsingARenderingGivesTheFlagsBack) {
  TsLinkFlags flags{1, 5, 10, 20, 1, 3, 0, 1, 1, 0, 1, 0, 1, 1, 'X'};
  TsLinkFlags again = Parse(RenderLinkFlags(flags));
  flags.default_group = 0;
  EXPECT_EQ(RenderLinkFlags(again), RenderLinkFlags(flags));
  EXPECT_EQ(RenderLinkFlags(flags), "+A+L000005+S000010+W000020+P+O000003-N+V+I-Y+R-K+H+C");
}

TEST(FileechoFlags, TokensAndRendering) {
  ServiceRecorder recorder;
  TsAddress* main = NewAddress(2, 5020, 1000, 0);
  TsFileechoFlags flags = ParseFileechoFlags("-S10 -R5 -0 -V", main);
  EXPECT_EQ(+(flags.send_security), 10);
  EXPECT_EQ(+(flags.receive_security), 5);
  EXPECT_EQ(+(flags.passthrough), 1);
  EXPECT_EQ(+(flags.invisible), 1);
  EXPECT_EQ(RenderFileechoFlags(flags), "-P2:5020/1000.0 -S000010 -R000005 -0 -V");
  DisposeFileechoFlags(&flags);

  flags = ParseFileechoFlags("-P2:5020/7 -SX -R", main);
  EXPECT_EQ(+(flags.hatch_address->node), 7);
  EXPECT_EQ(+(flags.send_security), 0);
  EXPECT_EQ(RenderFileechoFlags(flags), "-P2:5020/7.0");
  DisposeFileechoFlags(&flags);

  flags = ParseFileechoFlags("-Pnothing", main);
  EXPECT_EQ(+(flags.hatch_address->node), 1000);
  DisposeFileechoFlags(&flags);
  EXPECT_EQ(ServiceRecorder::Texts(TS_SERVICE_LOG),
            (std::vector<std::string>{"!Send Security for fecho not correctly defined, default loaded [0] ...",
                                      "!Receive Security for fecho not correctly defined, default loaded [0] ...",
                                      "!Unable get hatch address for fecho, default loaded ..."}));
  support::DisposeAddress(main);
}

TEST(FileechoFlags, RenderingWithoutHatchAddressOrSwitches) {
  TsFileechoFlags flags = ParseFileechoFlags("", nullptr);
  EXPECT_EQ(RenderFileechoFlags(flags), "");
  flags.passthrough = 1;
  EXPECT_EQ(RenderFileechoFlags(flags), "-0");
}

struct ModeCase {
  int32_t send_security, receive_security, level, s, w;
  char mode;
};

class SubscriptionModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SubscriptionModes, FollowSecuritiesAndLevel) {
  const ModeCase& c = GetParam();
  TsFileechoFlags flags{};
  flags.send_security = c.send_security;
  flags.receive_security = c.receive_security;
  TsLinkFlags link = BuiltInLinkFlags();
  link.level = c.level;
  link.send_level = c.s;
  link.receive_level = c.w;
  EXPECT_EQ(SubscriptionMode(flags, link), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubscriptionModes,
                         ::testing::Values(ModeCase{10, 5, 1, 10, 4, '*'}, ModeCase{10, 5, 1, 9, 5, '+'},
                                           ModeCase{10, 5, 1, 9, 4, '-'}, ModeCase{10, 5, 1, 10, 5, '&'},
                                           ModeCase{10, 5, 0, 0, 0, '&'}, ModeCase{0, 0, 3, 0, 0, '&'}));

}  // namespace
}  // namespace tessera::core::testing
