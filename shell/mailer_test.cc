// mailer_test.cc -- which fields each mailer call fills.
#include "shell/mailer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_helpers.h"

namespace tessera::shell {
namespace {

using support::testing::Native;

// Fields of the packed request are compared as values (unary +): a reference to one
// could be misaligned.
class MailerRequestTest : public testing::Test {
 protected:
  MailerRequestTest() {
    setup_.home = home_.data();
    setup_.outbound = outbound_.data();
    setup_.outtics = outtics_.data();
    setup_.netmail = netmail_.data();
    setup_.netmail_reply = reply_.data();
    setup_.work_dir = work_.data();
    setup_.main_zone = 2;
    from_ = TsAddress{2, 5020, 1, 0, nullptr, 1};
    link_ = TsLinkCopy{};
    link_.zone = 2;
    link_.net = 5020;
    link_.node = 77;
    link_.point = 3;
    link_.name[0] = 5;
    std::memcpy(link_.name + 1, "SysOp", 5);
  }

  static std::string Text(const char* text) { return text != nullptr ? text : "<null>"; }

  std::string home_ = Native("/node"), outbound_ = Native("/node/out"),
              outtics_ = Native("/node/outtics"), netmail_ = Native("/node/net"),
              reply_ = Native("/node/reply"), work_ = Native("/node/tmp/DELME.CIX");
  TsSetup setup_{};
  TsAddress from_{};
  TsLinkCopy link_{};
};

TEST_F(MailerRequestTest, TossQueueCallFillsEveryField) {
  MailerRequest request = TossQueueRequest(setup_, from_, link_, 'N', Native("/files/A.ZIP"));
  const TsMailerRequest& r = request.record();
  EXPECT_EQ(Text(r.home), Native("/node"));
  EXPECT_EQ(Text(r.outbound), Native("/node/out"));
  EXPECT_EQ(Text(r.outtics), Native("/node/outtics"));
  EXPECT_EQ(Text(r.netmail), Native("/node/net"));
  EXPECT_EQ(Text(r.netmail_reply), Native("/node/reply"));
  ASSERT_NE(+r.from, nullptr);
  EXPECT_NE(+r.from, &from_);
  EXPECT_EQ(+r.from->node, 1);
  EXPECT_EQ(+r.main_zone, 2);
  EXPECT_EQ(Text(r.temp), Native("/node/tmp"));
  EXPECT_EQ(std::memcmp(&r.link, &link_, sizeof link_), 0);
  EXPECT_EQ(r.action, 'N');
  EXPECT_EQ(Text(r.file), Native("/files/A.ZIP"));
  EXPECT_EQ(+r.reserved, nullptr);
}

TEST_F(MailerRequestTest, TossDirectoryCallLeavesHomeActionAndFile) {
  MailerRequest request = TossDirectoryRequest(setup_, from_, link_);
  const TsMailerRequest& r = request.record();
  EXPECT_EQ(+r.home, nullptr);
  EXPECT_EQ(r.action, 0);
  EXPECT_EQ(+r.file, nullptr);
  EXPECT_EQ(Text(r.outtics), Native("/node/outtics"));
  EXPECT_NE(+r.from, nullptr);
  EXPECT_EQ(std::memcmp(&r.link, &link_, sizeof link_), 0);
}

TEST_F(MailerRequestTest, TicWriterCallPutsOutboundInPlaceOfOuttics) {
  MailerRequest request = TicWriterDirectoryRequest(setup_, from_, TsShortAddress{2, 5020, 77, 3});
  const TsMailerRequest& r = request.record();
  EXPECT_EQ(+r.home, nullptr);
  EXPECT_EQ(Text(r.outbound), Native("/node/out"));
  EXPECT_EQ(Text(r.outtics), Native("/node/out"));
  EXPECT_EQ(Text(r.netmail_reply), Native("/node/reply"));
  EXPECT_NE(+r.from, nullptr);
  EXPECT_EQ(Text(r.temp), Native("/node/tmp"));
  EXPECT_EQ(+r.link.point, 3);
  EXPECT_EQ(r.link.name[0], 0);
  EXPECT_EQ(+r.file, nullptr);
}

TEST_F(MailerRequestTest, PurgeDirectoryCallHasOutboundAndTheOwnAddressAtPointZero) {
  const TsAddress own{1, 100, 5, 9, nullptr, 1};
  MailerRequest request = PurgeDirectoryRequest(setup_, own);
  const TsMailerRequest& r = request.record();
  EXPECT_EQ(Text(r.outbound), Native("/node/out"));
  EXPECT_EQ(+r.link.zone, 1);
  EXPECT_EQ(+r.link.net, 100);
  EXPECT_EQ(+r.link.node, 5);
  EXPECT_EQ(+r.link.point, 0);
  EXPECT_EQ(+r.home, nullptr);
  EXPECT_EQ(+r.netmail, nullptr);
  EXPECT_EQ(+r.temp, nullptr);
  EXPECT_EQ(+r.main_zone, 0);
}

TEST_F(MailerRequestTest, PurgeCallSearchesTheGivenDirectoryForTheUpperCasedPath) {
  MailerRequest request = PurgeRequest(setup_, Native("/out/zone1"), Native("/files/pass/a.zip"));
  const TsMailerRequest& r = request.record();
  EXPECT_EQ(Text(r.home), Native("/node"));
  EXPECT_EQ(Text(r.outbound), Native("/out/zone1"));
  EXPECT_EQ(+r.outtics, nullptr);
  EXPECT_EQ(Text(r.netmail), Native("/node/net"));
  EXPECT_EQ(Text(r.netmail_reply), Native("/node/reply"));
  EXPECT_EQ(+r.from, nullptr);
  EXPECT_EQ(+r.main_zone, 2);
  EXPECT_EQ(Text(r.temp), Native("/node/tmp"));
  EXPECT_EQ(+r.link.zone, 0);
  EXPECT_EQ(Text(r.file), Native("/FILES/PASS/A.ZIP"));
}

}  // namespace
}  // namespace tessera::shell
