// inbound_scan_test.cc -- the size pre-scan: which TICs are listed and what they add up to.
#include "toss/inbound_scan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/paths.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

// Fills the inbound of the pipeline fixture with small TICs and checks which of them ScanInbound
// lists and what total it reports.
class InboundScanTest : public testing::PipelineFixture {};

TEST_F(InboundScanTest, NamesUpperCaseAndAnnouncedSizes) {
  Inbound("FILE.ZIP", "hello");
  Inbound("a.tic", "File one.zip\r\nSize 100\r\nSize 7\r\n");
  Inbound("B.TIC", "File FILE.ZIP\r\n");            // no SIZE: the file's 5 bytes
  Inbound("C.TIC", "File FILE.ZIP\r\nSize x\r\n");  // not a number: nothing
  Inbound("D.TIC", "File ../../etc/passwd\r\n");    // never looked up
  Inbound(".E.TIC", "Size 1000\r\n");               // hidden
  Inbound("SKIP.TIC", "Size 1000\r\n");
  std::filesystem::create_directories(support::JoinPath(inbound_, "DIR.TIC"));
  Inbound("NOT.ZIP", "Size 1000\r\n");
  const InboundScan scan = ScanInbound(setup_, "SKIP.TIC");
  std::vector<std::string> names;
  for (const ListedTic& listed : scan.tics) names.push_back(listed.name);
  // Directory order is not fixed, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.TIC", "B.TIC", "C.TIC", "D.TIC"}));
  // A.TIC gives 7 from its last SIZE line and B.TIC the 5 bytes of "hello"; C.TIC and D.TIC add
  // nothing. An entry wrongly counted with its 1000 would stand out.
  EXPECT_EQ(scan.total_size, 12);
  for (const ListedTic& listed : scan.tics) {
    if (listed.name == "A.TIC") {
      EXPECT_EQ(listed.file, "ONE.ZIP");
      EXPECT_EQ(listed.size, 7);
    }
    if (listed.name == "C.TIC") {
      EXPECT_EQ(listed.size, -1);
    }
  }
}

TEST_F(InboundScanTest, ANameWithAControlCharacterIsLeftOut) {
  Inbound("A\nB.TIC", "Size 1\r\n");
  EXPECT_TRUE(ScanInbound(setup_, "").tics.empty());
  // The line feed in the name is logged as a blank, so the message stays on one line.
  EXPECT_TRUE(log_.Has("!Strange tic file name A B.TIC in inbound. Tic skipped!")) << log_.All();
}

}  // namespace
}  // namespace tessera::toss
