// index_library_test.cc -- the index round trip through CORE.DLL: written once, then read instead
// of the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/core_host_test_support.h"
#include "platform/clock.h"

namespace tessera::core::testing {
namespace {

constexpr const char* kSave = "*CORE.DLL: Save index config file.";
const char* const kIndexNames[] = {"SETUP.CIX", "FELIST.CIX",  "ANNOUNCE.CIX",
                                   "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX"};

// A node whose every list has an item, with values that fill their index fields, and its
// links in an include file.
class IndexLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_loaded());
    node_.Write("TESSERA.CFG",
                "ADDRESS 2:5020/1000\n"
                "DEFAULTNODEGROUPS X\n"
                "FILEECHO " +
                    node_.Dir("files") +
                    "\n"
                    "ANNOUNCE S" +
                    node_.Dir("msg") +
                    " 2:5020/1000 AB 2:5020/7\n"
                    "NEWAREAGROUP 2:5020/1 N 2:5020/2 2:5020/3\n"
                    "FECHODESCDIR " +
                    node_.Dir("desc") +
                    "\n"
                    "INCLUDE links.cfg\n"
                    "FECHOAREA NODELIST\n"
                    "DESC Daily nodelist\n"
                    "PATH " +
                    node_.Dir("files/nodelist") +
                    "\n"
                    "LINKS 2:5020/1 -2:5020/2\n");
    node_.Write("LINKS.CFG",
                "NODE 2:5020/1 LONGPASS +L1+S5+W5 %AB &C \"Ivan Petrovich Sidorov-Kuznetsov Jr.\"\n"
                "NODE 2:5020/2 SECRET\n");
    std::filesystem::create_directories(node_.Dir("desc"));
    node_.Write("desc/bone.lst", std::string(45, 'D') + " From the description file\n");
  }
  static bool host_loaded() { return CoreHost().loaded(); }

  // Moves the configuration back in time and the index files after it, so that the index
  // is current, and marks the index files so that a rewrite shows.
  void AgeConfiguration() {
    const int64_t now = platform::SecondsSince1970();
    index_time_ = now - 500;
    for (const char* name : {"TESSERA.CFG", "LINKS.CFG"})
      platform::SetFileTime(node_.File(name), now - 1000);
    for (const char* name : kIndexNames) platform::SetFileTime(node_.File(name), index_time_);
  }
  bool IndexUntouched(const char* name) {
    platform::DirEntry entry;
    return platform::Stat(node_.File(name), &entry) && entry.mtime == index_time_;
  }

  Node node_;
  int64_t index_time_ = 0;
};

const TsLink* FirstLink(CoreHost& host) { return Item<TsLink>(host.setup().links, 0); }

TEST_F(IndexLibraryTest, FirstRunWritesTheFilesAndTheSecondReadsThemAndWritesNothing) {
  {
    CoreHost host;
    host.Run(node_.path());
    EXPECT_TRUE(CoreHost::Logged(kSave));
    EXPECT_STREQ(FirstLink(host)->password, "LONGPASS");
  }
  for (const char* name : kIndexNames) EXPECT_TRUE(node_.Exists(name)) << name;
  AgeConfiguration();

  CoreHost host;
  host.Run(node_.path());
  EXPECT_FALSE(CoreHost::Logged(kSave));
  for (const char* name : kIndexNames) EXPECT_TRUE(IndexUntouched(name)) << name;
  const TsSetup& setup = host.setup();
  // As long as the record fields hold.
  EXPECT_STREQ(FirstLink(host)->password, "LONGPASS");
  EXPECT_STREQ(FirstLink(host)->name, "Ivan Petrovich Sidorov-Kuznetsov Jr.");
  EXPECT_STREQ(FirstLink(host)->groups, "AB");
  EXPECT_EQ(+FirstLink(host)->route_flavour, 'C');
  EXPECT_EQ(+FirstLink(host)->flags.level, 1);
  ASSERT_EQ(support::ListCount(setup.links), 2);
  // The fileecho had no group: it comes back with the default group.
  ASSERT_EQ(support::ListCount(setup.fileechos), 1);
  const auto* fileecho = Item<TsFileecho>(setup.fileechos, 0);
  EXPECT_STREQ(fileecho->name, "NODELIST");
  EXPECT_STREQ(fileecho->group, "X");
  EXPECT_STREQ(fileecho->description, "Daily nodelist");
  ASSERT_EQ(support::ListCount(fileecho->subscriptions), 2);
  EXPECT_EQ(+Item<TsSubscription>(fileecho->subscriptions, 1)->address->flag, 0);
  // The group without flags: its first link takes the hatch place.
  ASSERT_EQ(support::ListCount(setup.new_area_groups), 1);
  const auto* group = Item<TsNewAreaGroup>(setup.new_area_groups, 0);
  ASSERT_NE(+group->flags, nullptr);
  EXPECT_EQ(+group->flags->hatch_address->node, 2);
  EXPECT_EQ(support::ListCount(group->links), 1);
  ASSERT_EQ(support::ListCount(setup.announces), 1);
  EXPECT_EQ(+Item<TsAnnounce>(setup.announces, 0)->destination->node, 7);
  bool full_description = false;
  for (int32_t i = 0; i < support::ListCount(setup.descriptions); ++i) {
    full_description |=
        Or(Item<TsDescription>(setup.descriptions, i)->name) == std::string(45, 'D');
  }
  EXPECT_TRUE(full_description);
}

TEST_F(IndexLibraryTest, ATouchedIncludeFileMakesTheWholeIndexStale) {
  {
    CoreHost host;
    host.Run(node_.path());
  }
  AgeConfiguration();
  platform::SetFileTime(node_.File("LINKS.CFG"), platform::SecondsSince1970());

  CoreHost host;
  host.Run(node_.path());
  EXPECT_TRUE(CoreHost::Logged(kSave));
  EXPECT_STREQ(FirstLink(host)->password, "LONGPASS");
  for (const char* name : kIndexNames) EXPECT_FALSE(IndexUntouched(name)) << name;
}

TEST_F(IndexLibraryTest, ADeletedLinksFileIsReadFromTheTextAndNothingIsWritten) {
  {
    CoreHost host;
    host.Run(node_.path());
  }
  AgeConfiguration();
  platform::RemoveFile(node_.File("LINKS.CIX"));

  CoreHost host;
  host.Run(node_.path());
  EXPECT_FALSE(CoreHost::Logged(kSave));
  EXPECT_FALSE(node_.Exists("LINKS.CIX"));
  EXPECT_STREQ(FirstLink(host)->password, "LONGPASS");
  EXPECT_STREQ(Item<TsFileecho>(host.setup().fileechos, 0)->group, "X");  // still from the index
  EXPECT_TRUE(IndexUntouched("FILEECHO.CIX"));
}

TEST_F(IndexLibraryTest, ASetupBlockOfAnotherVersionIsReportedAndTheIndexRewritten) {
  {
    CoreHost host;
    host.Run(node_.path());
  }
  AgeConfiguration();
  std::string bytes = node_.Bytes("SETUP.CIX");
  bytes[0] = 0;
  node_.Write("SETUP.CIX", bytes);

  CoreHost host;
  host.Run(node_.path());
  const std::vector<std::string> console = CoreHost::ConsoleLines();
  EXPECT_EQ(std::count(console.begin(), console.end(), "CORE.DLL: Version setup.cix is incorrect!"),
            1);
  EXPECT_TRUE(CoreHost::Logged(kSave));
  EXPECT_STREQ(FirstLink(host)->password, "LONGPASS");
  EXPECT_EQ(static_cast<uint8_t>(node_.Bytes("SETUP.CIX")[0]), 41425 & 0xFF);
}

}  // namespace
}  // namespace tessera::core::testing
