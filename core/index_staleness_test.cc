// index_staleness_test.cc -- a configuration changed after the index was written is read
// again, however soon after.
#include <gtest/gtest.h>

#include <string>

#include "core/core_host_test_support.h"
#include "platform/clock.h"
#include "platform/fs.h"

namespace tessera::core::testing {
namespace {

constexpr const char* kSave = "*CORE.DLL: Save index config file.";
const char* const kIndexNames[] = {"SETUP.CIX", "FELIST.CIX",  "ANNOUNCE.CIX",
                                   "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX"};
constexpr int64_t kSecond = 1000000000;

// Through the platform layer: MinGW's std::filesystem sets whole seconds only.
void SetTimeNs(const std::string& path, int64_t ns) {
  ASSERT_TRUE(platform::SetFileTime(path, ns / kSecond, static_cast<int32_t>(ns % kSecond)));
}

// A node whose links come from an include file, run once so that the index is written.
class IndexStaleness : public ::testing::Test {
 protected:
  void SetUp() override { RunOnce(); }
  void RunOnce() {
    node_.Write("TESSERA.CFG", "ADDRESS 2:5020/1000\nINCLUDE links.cfg\n");
    node_.Write("LINKS.CFG", "NODE 2:5020/1 FIRST\n");
    CoreHost first;
    first.Run(node_.path());
    ASSERT_TRUE(CoreHost::Logged(kSave));
  }
  void AddSecondLink() const {
    node_.Write("LINKS.CFG", "NODE 2:5020/1 FIRST\nNODE 2:5020/2 SECOND\n");
  }
  int32_t LinksOfTheNextRun() {
    CoreHost next;
    next.Run(node_.path());
    saved_ = CoreHost::Logged(kSave);
    return support::ListCount(next.setup().links);
  }

  Node node_;
  bool saved_ = false;
};

TEST_F(IndexStaleness, AnIncludeEditedStraightAfterARunIsRead) {
  AddSecondLink();
  EXPECT_EQ(LinksOfTheNextRun(), 2);
  EXPECT_TRUE(saved_);
  EXPECT_EQ(LinksOfTheNextRun(), 2);
}

// Within one second: the include's time against the index files' time.
TEST_F(IndexStaleness, TimesAreComparedBelowTheSecond) {
  struct Case {
    int64_t index_ns, include_ns;
    bool stale;
  };
  const Case cases[] = {
      {200000000, 700000000, true},   // edited after the index, in the same second
      {700000000, 700000000, true},   // the same time: not known to be older
      {700000000, 200000000, false},  // older than the index
  };
  const int64_t base = (platform::SecondsSince1970() - 100) * kSecond;
  for (const Case& c : cases) {
    RunOnce();
    AddSecondLink();
    SetTimeNs(node_.File("TESSERA.CFG"), base - 50 * kSecond);
    SetTimeNs(node_.File("LINKS.CFG"), base + c.include_ns);
    for (const char* name : kIndexNames) {
      if (node_.Exists(name)) SetTimeNs(node_.File(name), base + c.index_ns);
    }
    EXPECT_EQ(LinksOfTheNextRun(), c.stale ? 2 : 1) << c.index_ns << " " << c.include_ns;
    EXPECT_EQ(saved_, c.stale) << c.index_ns << " " << c.include_ns;
  }
}

}  // namespace
}  // namespace tessera::core::testing
