// index_layout_test.cc -- the bytes of each index file, field by field, as other readers expect
// them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/fileecho_flags.h"
#include "core/index_files.h"
#include "core/index_test_support.h"
#include "core/link_flags.h"
#include "support/crc32.h"
#include "support/text.h"

namespace tessera::core {
namespace {

using testing::I32;
using testing::ListOf;
using testing::NewAddress;
using testing::NewAnnounce;
using testing::NewDescription;
using testing::NewLink;
using testing::NewSubscription;
using testing::ShortAt;
using testing::StringAt;
using testing::Text;
using testing::U16;
using testing::ZeroAt;

class IndexLayoutTest : public ::testing::Test {
 protected:
  void Write(char default_group = 'Z') { WriteIndexFiles(home_.path(), *setup_, default_group); }

  testing::ScratchHome home_;
  testing::OwnedSetup setup_;
  testing::ServiceRecorder service_;
};

TEST_F(IndexLayoutTest, SetupBlockHoldsEveryFieldAtItsOffset) {
  home_.Write("TESSERA.CFG", "123456789");  // CRC-32 CBF43926
  TsSetup& s = *setup_;
  s.addresses = ListOf({NewAddress(2, 5020, 1, 0), nullptr, NewAddress(2, 5020, 1, 7, "fidonet")});
  for (int i = 0; i < 38; ++i)
    support::ListAppend(s.addresses, NewAddress(3, 100, static_cast<uint16_t>(i), 0));
  s.file_desc = ListOf({Text("FILE_ID.DIZ"), nullptr, Text("DESC.SDI")});
  s.files_bbs = ListOf({Text("FILES.BBS")});
  s.add_file = ListOf({Text(std::string(90, 'A').c_str())});
  char** directories[] = {&s.inbound,      &s.netmail,      &s.netmail_reply,   &s.outbound,
                          &s.outtics,      &s.bad_dir,      &s.dupe_dir,        &s.work_dir,
                          &s.log_dir,      &s.fileecho_dir, &s.announce_dir,    &s.plugins_dir,
                          &s.template_dir, &s.bad_log,      &s.new_fileecho_log};
  for (int i = 0; i < 15; ++i) {
    if (i != 3)
      *directories[i] = Text(("/DIR" + std::to_string(i)).c_str());  // outbound stays null
  }
  s.mailer_mode = Text("binkley");
  s.announce_sort = Text("AREA");
  s.format_files_bbs = Text("%-12s %s");
  s.log_chars[0] = 3;
  std::memcpy(s.log_chars + 1, "!*+", 3);
  s.backup = 1;
  s.rename = 1;
  s.long_names = 1;
  s.max_wait_file = 5;
  s.max_free_outbound = -1;
  s.max_free_fileecho = 70000;
  s.max_free_work = 3;
  s.dupe_limit = 16384;
  s.cut_messages = 100;
  s.main_zone = 2;
  s.ignores = 17;
  s.start_files_bbs = 14;
  s.dupe_check = 5;
  s.ldesc_margin = 300;
  s.default_route_flavour = 'H';
  Write();

  const std::string b = home_.Bytes("SETUP.CIX");
  ASSERT_EQ(b.size(), 16539u);
  EXPECT_EQ(U16(b, 0), 41425);
  // The null item leaves no gap; 40 addresses fill the block.
  EXPECT_EQ(ShortAt(b, 2), "2:5020/1.0");
  EXPECT_EQ(ShortAt(b, 10), "2:5020/1.7");
  EXPECT_EQ(ShortAt(b, 18), "3:100/0.0");
  EXPECT_EQ(ShortAt(b, 2 + 39 * 8), "3:100/37.0");
  EXPECT_EQ(StringAt(b, 322, 255), "FILE_ID.DIZ");
  EXPECT_EQ(StringAt(b, 322 + 256, 255), "DESC.SDI");
  EXPECT_TRUE(ZeroAt(b, 322 + 2 * 256, 18 * 256));
  EXPECT_EQ(StringAt(b, 5442, 255), "FILES.BBS");
  EXPECT_TRUE(ZeroAt(b, 5442 + 256, 19 * 256));
  EXPECT_EQ(StringAt(b, 10562, 80), std::string(80, 'A'));
  EXPECT_TRUE(ZeroAt(b, 10562 + 81, 9 * 81));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(StringAt(b, 11372 + i * 256, 255), i == 3 ? "" : "/DIR" + std::to_string(i)) << i;
  }
  EXPECT_EQ(StringAt(b, 15212, 255), "binkley");
  EXPECT_EQ(StringAt(b, 15212 + 256, 255), "");
  EXPECT_EQ(StringAt(b, 15212 + 2 * 256, 255), "AREA");
  EXPECT_EQ(StringAt(b, 15212 + 3 * 256, 255), "%-12s %s");
  EXPECT_EQ(StringAt(b, 15212 + 4 * 256, 255), "!*+");
  EXPECT_EQ(b.substr(16492, 8), std::string("\1\0\1\0\0\0\0\1", 8));
  EXPECT_EQ(I32(b, 16500), 5);
  EXPECT_EQ(I32(b, 16504), -1);
  EXPECT_EQ(I32(b, 16508), 70000);
  EXPECT_EQ(I32(b, 16512), 3);
  EXPECT_EQ(I32(b, 16516), 16384);
  EXPECT_EQ(U16(b, 16520), 100);
  EXPECT_EQ(U16(b, 16522), 2);
  EXPECT_EQ(b.substr(16524, 3), std::string("\x11\x0e\x05", 3));
  EXPECT_EQ(U16(b, 16527), 300);
  EXPECT_EQ(b[16529], 'H');
  EXPECT_EQ(StringAt(b, 16530, 8), "CBF43926");
}

TEST_F(IndexLayoutTest, SetupBlockCrcOfMissingConfigurationIsAllOnes) {
  Write();
  EXPECT_EQ(StringAt(home_.Bytes("SETUP.CIX"), 16530, 8), "FFFFFFFF");
}

TEST_F(IndexLayoutTest, DescriptionRecordsFillTheNameAndSkipEmptyNames) {
  const std::string long_name(45, 'N');
  setup_->descriptions =
      ListOf({NewDescription("FIRST", "First area"), NewDescription(nullptr, "lost"),
              NewDescription(long_name.c_str(), nullptr)});
  Write();
  const std::string b = home_.Bytes("FELIST.CIX");
  ASSERT_EQ(b.size(), 2u * 302);
  EXPECT_EQ(StringAt(b, 0, 45), "FIRST");
  EXPECT_EQ(StringAt(b, 46, 255), "First area");
  EXPECT_EQ(StringAt(b, 302, 45), std::string(45, 'N'));
  EXPECT_EQ(StringAt(b, 302 + 46, 255), "");
}

TEST_F(IndexLayoutTest, AnnounceRecordsCarryFormatCharacterAndBothAddresses) {
  setup_->announces = ListOf(
      {NewAnnounce(3, "/MSG/NEWFILES", NewAddress(2, 5020, 1, 0), "AB", nullptr),
       NewAnnounce(5, "/MSG/NET", NewAddress(2, 5020, 1, 1), nullptr, NewAddress(2, 5020, 9, 0))});
  Write();
  const std::string b = home_.Bytes("ANNOUNCE.CIX");
  ASSERT_EQ(b.size(), 2u * 323);
  EXPECT_EQ(b[0], 'J');
  EXPECT_EQ(StringAt(b, 1, 255), "/MSG/NEWFILES");
  EXPECT_EQ(ShortAt(b, 257), "2:5020/1.0");
  EXPECT_EQ(StringAt(b, 265, 40), "AB");
  EXPECT_EQ(StringAt(b, 306, 8), "");
  EXPECT_TRUE(ZeroAt(b, 315, 8));  // echo base
  EXPECT_EQ(b[323], 'U');
  EXPECT_EQ(StringAt(b, 323 + 265, 40), "*");
  EXPECT_EQ(ShortAt(b, 323 + 315), "2:5020/9.0");
}

TEST(IndexAnnounceFormats, EachFormatHasItsCharacter) {
  testing::ScratchHome home;
  testing::OwnedSetup setup;
  setup->announces = support::NewList();
  for (uint8_t format = 0; format < 6; ++format) {
    support::ListAppend(setup->announces,
                        NewAnnounce(format, "/B", NewAddress(2, 1, 1, 0), "*", nullptr));
  }
  WriteIndexFiles(home.path(), *setup, 0);
  const std::string b = home.Bytes("ANNOUNCE.CIX");
  ASSERT_EQ(b.size(), 6u * 323);
  std::string characters;
  for (int i = 0; i < 6; ++i) characters += b[i * 323];
  EXPECT_EQ(characters, "TFSJHU");
}

TEST_F(IndexLayoutTest, LinkRecordsFillNameAndPasswordAndSkipZoneZero) {
  const std::string long_name = "Sysop With A Name That Fills Its Fie";  // 36 characters
  TsLink* first = NewLink(NewAddress(2, 5020, 1, 3), long_name.c_str(), "SECRET12", "ABC", 'C');
  first->flags.level = 5;
  first->flags.forward_quota = 12;
  setup_->links = ListOf({first, NewLink(NewAddress(0, 0, 0, 0), "Nobody", nullptr, nullptr, 0),
                          NewLink(NewAddress(2, 5020, 2, 0), "SysOp", nullptr, nullptr, 0)});
  Write();
  const std::string b = home_.Bytes("LINKS.CIX");
  ASSERT_EQ(b.size(), 2u * 338);
  EXPECT_EQ(ShortAt(b, 0), "2:5020/1.3");
  EXPECT_EQ(StringAt(b, 8, 36), long_name);
  EXPECT_EQ(StringAt(b, 45, 8), "SECRET12");
  EXPECT_EQ(StringAt(b, 54, 255), RenderLinkFlags(first->flags));
  EXPECT_EQ(StringAt(b, 310, 26), "ABC");
  EXPECT_EQ(b[337], 'C');
  EXPECT_EQ(ShortAt(b, 338), "2:5020/2.0");
  EXPECT_EQ(StringAt(b, 338 + 45, 8), "");
  EXPECT_EQ(StringAt(b, 338 + 310, 26), "");
  EXPECT_EQ(b[338 + 337], 0);
}

TEST_F(IndexLayoutTest, NewAreaRecordsKeepTheFirst255LinksAndFallBackToTheFileechoBase) {
  setup_->fileecho_dir = Text("/FILES");
  auto* with_flags = NewRecord<TsNewAreaGroup>();
  with_flags->uplink = NewAddress(2, 5020, 50, 0);
  with_flags->group = 'N';
  with_flags->base_path = Text("/NEW");
  with_flags->links = support::NewList();
  for (int i = 1; i <= 300; ++i)
    support::ListAppend(with_flags->links, NewAddress(2, 5021, static_cast<uint16_t>(i), 0));
  with_flags->flags = NewRecord<TsFileechoFlags>();
  with_flags->flags->send_security = 10;
  with_flags->flags->hatch_address = NewAddress(2, 5020, 1, 0);
  auto* bare = NewRecord<TsNewAreaGroup>();
  bare->uplink = NewAddress(2, 5020, 51, 0);
  bare->group = 'B';
  setup_->new_area_groups = ListOf({with_flags, bare});
  Write();

  const std::string b = home_.Bytes("NEWAREA.CIX");
  ASSERT_EQ(b.size(), 2u * 2561);
  EXPECT_EQ(ShortAt(b, 0), "2:5020/50.0");
  EXPECT_EQ(b[8], 'N');
  EXPECT_EQ(StringAt(b, 9, 255), "/NEW");
  EXPECT_EQ(StringAt(b, 265, 255), RenderFileechoFlags(*with_flags->flags));
  EXPECT_EQ(StringAt(b, 265, 255), "-P2:5020/1.0 -S000010");
  EXPECT_EQ(ShortAt(b, 521), "2:5021/1.0");
  EXPECT_EQ(ShortAt(b, 521 + 254 * 8), "2:5021/255.0");
  const std::size_t second = 2561;
  EXPECT_EQ(b[second + 8], 'B');
  EXPECT_EQ(StringAt(b, second + 9, 255), "/FILES");
  EXPECT_EQ(StringAt(b, second + 265, 255), "");
  EXPECT_TRUE(ZeroAt(b, second + 521, 2040));
}

TEST_F(IndexLayoutTest, FileechoRecordsHoldFlagsGroupAndLinkEntries) {
  auto* grouped = NewRecord<TsFileecho>();
  grouped->name = Text("NODELIST");
  grouped->path = Text("/FILES/NODELIST");
  grouped->flags.send_security = 10;
  grouped->flags.passthrough = 1;
  grouped->flags.invisible = 1;
  grouped->flags.hatch_address = NewAddress(2, 5020, 1, 0);
  grouped->description = Text("Daily nodelist");
  grouped->group = Text("A");
  grouped->subscriptions = ListOf({NewSubscription(NewAddress(2, 5020, 2, 0, "fidonet"), '&'),
                                   NewSubscription(NewAddress(2, 5020, 3, 1, nullptr, 0), '*'),
                                   NewSubscription(NewAddress(2, 5020, 4, 0), 0)});
  auto* many = NewRecord<TsFileecho>();
  many->name = Text("MANY");
  many->subscriptions = support::NewList();
  for (int i = 1; i <= 600; ++i) {
    support::ListAppend(many->subscriptions,
                        NewSubscription(NewAddress(2, 5030, static_cast<uint16_t>(i), 0), '+'));
  }
  setup_->fileechos = ListOf({grouped, many});
  Write('X');

  const std::string b = home_.Bytes("FILEECHO.CIX");
  ASSERT_EQ(b.size(), 2u * 14461);
  EXPECT_EQ(StringAt(b, 0, 36), "NODELIST");
  EXPECT_EQ(StringAt(b, 37, 255), "/FILES/NODELIST");
  EXPECT_EQ(StringAt(b, 293, 255), "-P2:5020/1.0 -S000010 -0 -V");
  EXPECT_EQ(StringAt(b, 549, 60), "Daily nodelist");
  EXPECT_EQ(StringAt(b, 610, 26), "A");
  EXPECT_EQ(ShortAt(b, 637), "2:5020/2.0");
  EXPECT_EQ(StringAt(b, 637 + 8, 16), "fidonet");
  EXPECT_EQ(b[637 + 25], 1);
  EXPECT_EQ(b[637 + 26], '&');
  EXPECT_EQ(ShortAt(b, 637 + 27), "2:5020/3.1");
  EXPECT_EQ(b[637 + 27 + 25], 0);  // paused
  EXPECT_EQ(b[637 + 27 + 26], '*');
  EXPECT_EQ(b[637 + 54 + 26], ' ');  // no mode
  EXPECT_TRUE(ZeroAt(b, 637 + 3 * 27, 509 * 27));

  const std::size_t second = 14461;
  EXPECT_EQ(StringAt(b, second + 37, 255), "");
  EXPECT_EQ(StringAt(b, second + 293, 255), "");
  EXPECT_EQ(StringAt(b, second + 610, 26), "X");  // the default group
  EXPECT_EQ(ShortAt(b, second + 637 + 511 * 27), "2:5030/512.0");
}

TEST_F(IndexLayoutTest, FileechoWithoutGroupAndWithoutDefaultGroupStoresNoGroup) {
  auto* fileecho = NewRecord<TsFileecho>();
  fileecho->name = Text("PLAIN");
  setup_->fileechos = ListOf({fileecho});
  Write(0);
  EXPECT_TRUE(ZeroAt(home_.Bytes("FILEECHO.CIX"), 610, 27));
}

TEST_F(IndexLayoutTest, ListsWithoutRecordsLeaveNoFileAndTheSaveIsLogged) {
  home_.Write("LINKS.CIX", "left from an older run");
  setup_->links = ListOf({NewLink(NewAddress(0, 0, 0, 0), "Nobody", nullptr, nullptr, 0)});
  setup_->descriptions = support::NewList();
  Write();
  EXPECT_TRUE(home_.Exists("SETUP.CIX"));
  for (const char* name :
       {"FELIST.CIX", "ANNOUNCE.CIX", "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX"}) {
    EXPECT_FALSE(home_.Exists(name)) << name;
  }
  EXPECT_EQ(testing::ServiceRecorder::Texts(TS_SERVICE_LOG),
            (std::vector<std::string>{"*CORE.DLL: Save index config file.",
                                      "*CORE.DLL: Save succesfully completed"}));
}

}  // namespace
}  // namespace tessera::core
