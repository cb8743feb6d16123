// index_roundtrip_test.cc -- records written to the index come back as the lines and blocks that
// rebuild them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/config_definitions.h"
#include "core/fileecho_flags.h"
#include "core/index_files.h"
#include "core/index_records.h"
#include "core/index_test_support.h"
#include "core/link_flags.h"
#include "core/pascal_string.h"
#include "support/test_helpers.h"

namespace tessera::core {
namespace {

using testing::ListOf;
using testing::NewAddress;
using testing::NewAnnounce;
using testing::NewDescription;
using testing::NewLink;
using testing::NewSubscription;
using testing::Text;

class IndexRoundTripTest : public ::testing::Test {
 protected:
  void Write(char default_group = 0) { WriteIndexFiles(home_.path(), *setup_, default_group); }

  testing::ScratchHome home_;
  testing::OwnedSetup setup_;
  testing::ServiceRecorder service_;
};

TEST_F(IndexRoundTripTest, MissingFilesAreReportedAsUnreadable) {
  std::vector<std::string> texts;
  EXPECT_FALSE(ReadAnnounceIndex(home_.path(), &texts));
  EXPECT_FALSE(ReadLinkIndex(home_.path(), &texts));
  EXPECT_FALSE(ReadNewAreaIndex(home_.path(), &texts));
  EXPECT_FALSE(ReadDescriptionIndex(home_.path(), [](const std::string&, const std::string&) {}));
  EXPECT_FALSE(ReadFileechoIndex(home_.path(), [](const FileechoBlock&) {}));
  EXPECT_TRUE(texts.empty());
}

TEST_F(IndexRoundTripTest, DescriptionsComeBackInListOrder) {
  const std::string long_name(45, 'L');
  setup_->descriptions =
      ListOf({NewDescription("ALPHA", "First"), NewDescription(long_name.c_str(), nullptr)});
  Write();
  std::vector<std::pair<std::string, std::string>> read;
  ASSERT_TRUE(ReadDescriptionIndex(home_.path(),
                                   [&](const std::string& name, const std::string& description) {
                                     read.emplace_back(name, description);
                                   }));
  EXPECT_EQ(read, (std::vector<std::pair<std::string, std::string>>{{"ALPHA", "First"},
                                                                    {std::string(45, 'L'), ""}}));
}

TEST_F(IndexRoundTripTest, AnnounceLinesRebuildTheDefinitions) {
  setup_->announces = ListOf(
      {NewAnnounce(2, "/MSG/FILES", NewAddress(2, 5020, 1, 0), nullptr, nullptr),
       NewAnnounce(0, "/MSG/NET", NewAddress(2, 5020, 1, 2), "ABC", NewAddress(2, 5020, 7, 0))});
  Write();
  std::vector<std::string> texts;
  ASSERT_TRUE(ReadAnnounceIndex(home_.path(), &texts));
  ASSERT_EQ(texts, (std::vector<std::string>{"S/MSG/FILES 2:5020/1.0 *",
                                             "T/MSG/NET 2:5020/1.2 ABC 2:5020/7.0"}));

  std::unique_ptr<TsAnnounce, void (*)(void*)> echo(ParseAnnounceLine(texts[0]), DisposeAnnounce);
  ASSERT_NE(echo, nullptr);
  EXPECT_EQ(+echo->base_format, 2);
  EXPECT_STREQ(echo->base_path, "/MSG/FILES");
  EXPECT_STREQ(echo->groups, "*");
  EXPECT_EQ(+echo->destination, nullptr);
  std::unique_ptr<TsAnnounce, void (*)(void*)> net(ParseAnnounceLine(texts[1]), DisposeAnnounce);
  ASSERT_NE(net, nullptr);
  ASSERT_NE(+net->destination, nullptr);
  EXPECT_EQ(+net->destination->node, 7);
  EXPECT_EQ(+net->from->point, 2);
}

TEST_F(IndexRoundTripTest, NodeLinesRebuildTheLinks) {
  const std::string long_name = "Sergey Ivanovich Petrov-Vodkin of Mo";  // 36 characters
  TsLink* full = NewLink(NewAddress(2, 5020, 1, 3), long_name.c_str(), "LONGPASS", "ABC", 'C');
  full->flags.a = 1;
  full->flags.level = 5;
  full->flags.send_level = 10;
  full->flags.forward_quota = 3;
  full->flags.v = 1;
  full->flags.c = 1;
  setup_->links = ListOf({full, NewLink(NewAddress(2, 5020, 2, 0), "SysOp", nullptr, nullptr, 0)});
  Write();

  std::vector<std::string> texts;
  ASSERT_TRUE(ReadLinkIndex(home_.path(), &texts));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "2:5020/1.3 LONGPASS %ABC " + RenderLinkFlags(full->flags) + " &C \"" +
                          long_name + "\"");
  EXPECT_EQ(texts[1], "2:5020/2.0  % " + RenderLinkFlags(BuiltInLinkFlags()) + " & \"SysOp\"");

  std::unique_ptr<TsLink, void (*)(void*)> back(ParseNodeLine(texts[0], BuiltInLinkFlags()),
                                                DisposeLink);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->name, long_name.c_str());
  EXPECT_STREQ(back->password, "LONGPASS");
  EXPECT_STREQ(back->groups, "ABC");
  EXPECT_EQ(+back->route_flavour, 'C');
  EXPECT_EQ(RenderLinkFlags(back->flags), RenderLinkFlags(full->flags));
  EXPECT_EQ(+back->address->point, 3);
  std::unique_ptr<TsLink, void (*)(void*)> plain(ParseNodeLine(texts[1], BuiltInLinkFlags()),
                                                 DisposeLink);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(+plain->password, nullptr);
  EXPECT_EQ(+plain->groups, nullptr);
  EXPECT_EQ(+plain->route_flavour, 0);
  EXPECT_STREQ(plain->name, "SysOp");
}

TEST_F(IndexRoundTripTest, NewAreaLinesRebuildTheGroups) {
  TsAddress* main_address = NewAddress(2, 5020, 1, 0);
  setup_->addresses = ListOf({main_address});
  setup_->fileecho_dir = Text("/FILES");
  auto* flagged = NewRecord<TsNewAreaGroup>();
  flagged->uplink = NewAddress(2, 5020, 50, 0);
  flagged->group = 'N';
  flagged->links = ListOf({NewAddress(2, 5020, 60, 0), NewAddress(2, 5020, 61, 0)});
  flagged->flags = NewRecord<TsFileechoFlags>();
  *flagged->flags = ParseFileechoFlags("-P2:5020/9 -R5 -0", main_address);
  auto* bare = NewRecord<TsNewAreaGroup>();
  bare->uplink = NewAddress(2, 5020, 51, 0);
  bare->group = 'B';
  bare->base_path = Text("/NEW/B");
  bare->links = ListOf({NewAddress(2, 5020, 70, 0), NewAddress(2, 5020, 71, 0)});
  setup_->new_area_groups = ListOf({flagged, bare});
  Write();

  std::vector<std::string> texts;
  ASSERT_TRUE(ReadNewAreaIndex(home_.path(), &texts));
  ASSERT_EQ(texts, (std::vector<std::string>{
                       "2:5020/50.0 N $/FILES -P2:5020/9.0 -R000005 -0 2:5020/60.0 2:5020/61.0",
                       "2:5020/51.0 B $/NEW/B  2:5020/70.0 2:5020/71.0"}));

  std::unique_ptr<TsNewAreaGroup, void (*)(void*)> first(
      ParseNewAreaGroupLine(texts[0], setup_->fileecho_dir, main_address), DisposeNewAreaGroup);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(+first->flags, nullptr);
  EXPECT_EQ(RenderFileechoFlags(*first->flags), RenderFileechoFlags(*flagged->flags));
  EXPECT_EQ(support::ListCount(first->links), 2);
  // Without flags the first link takes the hatch position when the line is read again.
  std::unique_ptr<TsNewAreaGroup, void (*)(void*)> second(
      ParseNewAreaGroupLine(texts[1], setup_->fileecho_dir, main_address), DisposeNewAreaGroup);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second->base_path), support::testing::Native("/NEW/B"));
  ASSERT_NE(+second->flags, nullptr);
  EXPECT_EQ(+second->flags->hatch_address->node, 70);
  EXPECT_EQ(support::ListCount(second->links), 1);
}

TEST_F(IndexRoundTripTest, ANewAreaGroupWithoutLetterKeepsItsBasePathAndFlags) {
  TsAddress* main_address = NewAddress(2, 5020, 1, 0);
  setup_->addresses = ListOf({main_address});
  auto* group = NewRecord<TsNewAreaGroup>();
  group->uplink = NewAddress(2, 5020, 50, 0);
  group->base_path = Text("/NEW/X");
  group->links = ListOf({NewAddress(2, 5020, 60, 0)});
  group->flags = NewRecord<TsFileechoFlags>();
  *group->flags = ParseFileechoFlags("-P2:5020/9 -S7", main_address);
  setup_->new_area_groups = ListOf({group});
  Write();

  std::vector<std::string> texts;
  ASSERT_TRUE(ReadNewAreaIndex(home_.path(), &texts));
  ASSERT_EQ(texts.size(), 1u);
  std::unique_ptr<TsNewAreaGroup, void (*)(void*)> back(
      ParseNewAreaGroupLine(texts[0], nullptr, main_address), DisposeNewAreaGroup);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(+back->group, 0);
  EXPECT_EQ(std::string(back->base_path), support::testing::Native("/NEW/X"));
  ASSERT_NE(+back->flags, nullptr);
  EXPECT_EQ(RenderFileechoFlags(*back->flags), "-P2:5020/9.0 -S000007");
  EXPECT_EQ(support::ListCount(back->links), 1);
}

TEST_F(IndexRoundTripTest, FileechoBlocksComeBackByteForByte) {
  auto fileecho = [](const char* name, const char* group, int links) {
    auto* record = NewRecord<TsFileecho>();
    record->name = Text(name);
    record->path = Text("/FILES/AREA");
    record->group = Text(group);
    record->subscriptions = support::NewList();
    for (int i = 1; i <= links; ++i) {
      support::ListAppend(record->subscriptions,
                          NewSubscription(NewAddress(2, 5020, static_cast<uint16_t>(i), 0), '&'));
    }
    return record;
  };
  // Blocks with many links between blocks with few: nothing of one block may show in the next.
  setup_->fileechos = ListOf({fileecho("FIRST", "A", 20), fileecho("FULL", "B", 512),
                              fileecho("SECOND", nullptr, 1), fileecho("FORTY", "C", 40),
                              fileecho("THIRD", "C", 0)});
  Write('G');
  // A record cut short at the end of the file is not read.
  home_.Write("FILEECHO.CIX", home_.Bytes("FILEECHO.CIX") + std::string(2000, '\1'));

  std::vector<std::unique_ptr<FileechoBlock>> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back(std::make_unique<FileechoBlock>());
    FillFileechoBlock(*static_cast<const TsFileecho*>(support::ListItem(setup_->fileechos, i)), 'G',
                      expected.back().get());
  }
  int read = 0;
  ASSERT_TRUE(ReadFileechoIndex(home_.path(), [&](const FileechoBlock& block) {
    ASSERT_LT(read, 5);
    EXPECT_EQ(std::memcmp(&block, expected[read].get(), sizeof(block)), 0) << read;
    ++read;
  }));
  EXPECT_EQ(read, 5);
  EXPECT_EQ(PascalText(expected[2]->group), "G");
  EXPECT_EQ(expected[1]->links[511].node, 512);
}

TEST_F(IndexRoundTripTest, AShortRecordAtTheEndIsIgnored) {
  setup_->links = ListOf({NewLink(NewAddress(2, 5020, 1, 0), "SysOp", nullptr, nullptr, 0)});
  Write();
  home_.Write("LINKS.CIX", home_.Bytes("LINKS.CIX") + std::string(100, 'x'));
  std::vector<std::string> texts;
  ASSERT_TRUE(ReadLinkIndex(home_.path(), &texts));
  EXPECT_EQ(texts.size(), 1u);
}

}  // namespace
}  // namespace tessera::core
