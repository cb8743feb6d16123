// links_fileechos_test.cc -- NODE lines and FECHOAREA blocks read through CORE.DLL.
#include <gtest/gtest.h>

#include "core/core_host_test_support.h"
#include "core/link_flags.h"

namespace tessera::core::testing {
namespace {

class LinksAndFileechos : public ::testing::Test {
 protected:
  void Run(const std::string& body) {
    node_.Config(body);
    host_.Run(node_.path());
  }
  const TsLink* Link(int32_t i) { return Item<TsLink>(host_.setup().links, i); }
  const TsFileecho* Fileecho(int32_t i) { return Item<TsFileecho>(host_.setup().fileechos, i); }
  std::string Path(const std::string& name) { return node_.File(name); }

  Node node_;
  CoreHost host_;
};

TEST_F(LinksAndFileechos, NodeWithTheAddressOnly) {
  Run("NODE 2:5020/1\nNODE bad\nNODE\n");
  ASSERT_EQ(support::ListCount(host_.setup().links), 1);
  EXPECT_EQ(support::PrintAddress(*Link(0)->address), "2:5020/1.0");
  EXPECT_EQ(Or(Link(0)->name), "SysOp");
  EXPECT_EQ(+(Link(0)->password), nullptr);
  EXPECT_EQ(+(Link(0)->groups), nullptr);
  EXPECT_EQ(+(Link(0)->route_flavour), 0);
  EXPECT_EQ(RenderLinkFlags(Link(0)->flags), "-A+L000000+S000000+W000000-P-O+N-V-I-Y-R-K-H-C");
  EXPECT_TRUE(CoreHost::Logged("*CORE.DLL: Reading NODE definition ..."));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 2 nodes succesfully reading."));
}

TEST_F(LinksAndFileechos, NodeWordsAndQuotedName) {
  Run("node 2:5020/2 secret %abc -A+L5 +R &crash other \"Ivan Petrov\" later words\"\n"
      "NODE 2:5020/3 \"Sysop Name\"\n");
  const TsLink* link = Link(0);
  EXPECT_EQ(Or(link->password), "OTHER");
  EXPECT_EQ(Or(link->groups), "ABC");
  EXPECT_EQ(+(link->route_flavour), 'C');
  EXPECT_EQ(+(link->flags.r), 1);   // the last flag word counts
  EXPECT_EQ(+(link->flags.level), 0);
  EXPECT_EQ(Or(link->name), "Ivan Petrov\" later words");
  EXPECT_EQ(Or(Link(1)->name), "Sysop Name");
}

TEST_F(LinksAndFileechos, FechoareaBlockWithAllLines) {
  Run("NODE 2:5020/1 +L1+S10+W4\nNODE 2:5020/2\n"
      "FECHOAREA my.echo extra\nDESC   \"Files of my echo\"  \nPATH " + Path("files//my/") + "\n"
      "FLAGS -s10 -r5 -v\nGROUP abc\nLINKS 2:5020/1 -2 3\nLINKS 2:5020/2\n");
  ASSERT_EQ(support::ListCount(host_.setup().fileechos), 1);
  const TsFileecho* echo = Fileecho(0);
  EXPECT_EQ(Or(echo->name), "MY.ECHO");
  EXPECT_EQ(Or(echo->path), support::Upper(Path("files/my")));
  EXPECT_TRUE(platform::DirectoryExists(Path("files/my")));
  EXPECT_EQ(Or(echo->description), "Files of my echo");
  EXPECT_EQ(Or(echo->group), "ABC");
  EXPECT_EQ(+(echo->flags.send_security), 10);
  EXPECT_EQ(+(echo->flags.receive_security), 5);
  EXPECT_EQ(+(echo->flags.invisible), 1);
  EXPECT_EQ(support::PrintAddress(*echo->flags.hatch_address), "2:5020/1000.0");
  ASSERT_EQ(support::ListCount(echo->subscriptions), 3);
  const auto* first = Item<TsSubscription>(echo->subscriptions, 0);
  const auto* paused = Item<TsSubscription>(echo->subscriptions, 1);
  EXPECT_EQ(+(first->mode), '*');
  EXPECT_EQ(+(first->address->flag), 1);
  EXPECT_EQ(support::PrintAddress(*paused->address), "2:5020/2.0");
  EXPECT_EQ(+(paused->address->flag), 0);
  EXPECT_EQ(+(paused->mode), '&');  // level 0: full
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Link 2:5020/3 not found in Node records, skipped!"));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 1 fileechos sucessfully reading."));
  ASSERT_EQ(support::ListCount(host_.setup().descriptions), 1);
  EXPECT_EQ(Or(Item<TsDescription>(host_.setup().descriptions, 0)->description), "Files of my echo");
}

TEST_F(LinksAndFileechos, BadLinkWordsAndMissingNames) {
  Run("NODE 2:5020/1\nFECHOAREA\nFECHOAREA A\nLINKS 2:5020/1 x:y\nGROUP\n");
  ASSERT_EQ(support::ListCount(host_.setup().fileechos), 1);
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Fechoarea name is missed, area skipped!"));
  EXPECT_TRUE(CoreHost::Logged("!Bad address: X:Y"));
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Address of link:  is bad (A)"));
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Unknown group, default loaded ..."));
  EXPECT_EQ(+(Fileecho(0)->group), nullptr);
  EXPECT_EQ(support::ListCount(Fileecho(0)->subscriptions), 1);
}

TEST_F(LinksAndFileechos, UnknownGroupTakesTheDefaultGroup) {
  Run("DEFAULTNODEGROUPS Q\nFECHOAREA A\nGROUP\n");
  EXPECT_EQ(Or(Fileecho(0)->group), "Q");
}

TEST_F(LinksAndFileechos, APathThatCannotBeCreatedDropsTheFileecho) {
  Run("NODE 2:5020/1\nFECHOAREA A\nPATH /proc/none/a\nLINKS 2:5020/1\nFECHOAREA B\n");
  ASSERT_EQ(support::ListCount(host_.setup().fileechos), 1);
  EXPECT_EQ(Or(Fileecho(0)->name), "B");
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Unable create directory: PATH /proc/none/a"));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 1 fileechos sucessfully reading."));
}

TEST_F(LinksAndFileechos, TwoFileechosOfOneNameAreKeptWithTheFirstDescription) {
  Run("FECHOAREA A\nDESC first\nFECHOAREA A\nDESC second\n");
  EXPECT_EQ(support::ListCount(host_.setup().fileechos), 2);
  ASSERT_EQ(support::ListCount(host_.setup().descriptions), 1);
  EXPECT_EQ(Or(Item<TsDescription>(host_.setup().descriptions, 0)->description), "first");
}

TEST_F(LinksAndFileechos, ALinkWrittenTwiceGivesTwoSubscriptions) {
  Run("NODE 2:5020/1\nFECHOAREA A\nLINKS 2:5020/1 2:5020/1\n");
  EXPECT_EQ(support::ListCount(Fileecho(0)->subscriptions), 2);
}

TEST_F(LinksAndFileechos, LinksWithoutNodesLeaveAnEmptyList) {
  Run("FECHOAREA A\nLINKS 2:5020/9\nFECHOAREA B\n");
  EXPECT_EQ(support::ListCount(Fileecho(0)->subscriptions), 0);
  EXPECT_EQ(+(Fileecho(1)->subscriptions), nullptr);
}

TEST_F(LinksAndFileechos, TheFirstLinkOfAnAddressCounts) {
  Run("NODE 2:5020/1 +L1\nNODE 2:5020/1 +L0\nFECHOAREA A\nFLAGS -S5\nLINKS 2:5020/1\n");
  EXPECT_EQ(+(Item<TsSubscription>(Fileecho(0)->subscriptions, 0)->mode), '+');
}

TEST_F(LinksAndFileechos, AtMost512LinksAndLaterOnesShareTheLastPlace) {
  std::string nodes;
  std::string links;
  for (int i = 1; i <= 520; ++i) {
    nodes += "NODE 2:5020/" + std::to_string(i) + "\n";
    links += "LINKS 2:5020/" + std::to_string(i) + "\n";
  }
  Run(nodes + "FECHOAREA BIG\n" + links);
  const TsList* subscriptions = Fileecho(0)->subscriptions;
  ASSERT_EQ(support::ListCount(subscriptions), 512);
  EXPECT_EQ(+(Item<TsSubscription>(subscriptions, 510)->address->node), 511);
  EXPECT_EQ(+(Item<TsSubscription>(subscriptions, 511)->address->node), 520);
}

}  // namespace
}  // namespace tessera::core::testing
