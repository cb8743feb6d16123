// announce_test.cc -- the ANNOUNCE run against a fake message base.
#include "announce/announce.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "announce/announce_test_support.h"
#include "platform/fs.h"

namespace tessera::announce {
namespace {

using testing::AnnounceFixture;
using Lines = std::vector<std::string>;

// Drives whole ANNOUNCE runs over a temporary node folder and checks the posts kept by the fake
// host, the captured log and the files left on disk. Each test first sets up fileechos,
// definitions and TICs, then calls Announce, then compares. The fixture supplies a working
// template, so a test that needs another one, or none, has to replace or remove it before the run.
class AnnounceTest : public AnnounceFixture {
 protected:
  bool Kept(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
};

TEST_F(AnnounceTest, StopsWithoutTemplateKeepingTheTics) {
  AddDefinition(3, "/JAM/FILES");
  KeepTic("ONE.TIC", "FILES", "ONE.ZIP");
  // The fixture's constructor wrote this file, so the missing template has to be made by hand.
  std::filesystem::remove(dir_ / "TPL/ANNOUNCE.TPL");
  Announce(setup_, host_);
  EXPECT_TRUE(host_.posts.empty());
  EXPECT_TRUE(Kept("ANNOUNCE/ONE.TIC"));
  // The first character is the level passed to support::Log, the rest is the message text.
  EXPECT_TRUE(log_.Has("+Starting announce library ...")) << log_.All();
  EXPECT_TRUE(log_.Has("?" + (dir_ / "TPL/ANNOUNCE.TPL") + " not found. Announce stopped!"));
  EXPECT_TRUE(log_.Has("+Announce library stopped."));
}

TEST_F(AnnounceTest, StopsWithoutDefinitionsKeepingTheTics) {
  // The template is present here, so the run gets past its first check and stops at the empty
  // definition list.
  KeepTic("ONE.TIC", "FILES", "ONE.ZIP");
  Announce(setup_, host_);
  EXPECT_TRUE(host_.posts.empty());
  EXPECT_TRUE(Kept("ANNOUNCE/ONE.TIC"));
  EXPECT_TRUE(log_.Has("?Announce not defined. Announce stopped!")) << log_.All();
  EXPECT_TRUE(log_.Has("+Announce library stopped."));
}

TEST_F(AnnounceTest, WithoutTicsLogsThatNoneWereFound) {
  AddDefinition(3, "/JAM/FILES");
  // Does not match "*.TIC", so the run ends with an empty TIC list and never reaches the deletion.
  dir_.Write("ANNOUNCE/README.TXT", "not a tic");
  Announce(setup_, host_);
  EXPECT_TRUE(host_.posts.empty());
  EXPECT_TRUE(log_.Has("*Tics for announce not found")) << log_.All();
  EXPECT_TRUE(Kept("ANNOUNCE/README.TXT"));
}

TEST_F(AnnounceTest, PostsEchomailAndNetmailAndDeletesTheTics) {
  AddFileecho("FILES", "A");
  Store("FILES", "ONE.ZIP", "12345");
  AddDefinition(3, "/JAM/FILES");
  AddDefinition(1, "/NETMAIL", "A", "2:5020/1.2");
  // Area and file are in lower case on purpose: the expected body has FILES and ONE.ZIP, and the
  // size 5 shows that the stored file was found under those names.
  KeepTic("ONE.TIC", "files", "one.zip", "Desc First file\r\n");
  dir_.Write("ANNOUNCE/NOTES.TXT", "left alone");
  Announce(setup_, host_);

  ASSERT_EQ(host_.posts.size(), 2u) << log_.All();
  const testing::PostedMessage& echo = host_.posts[0];
  EXPECT_EQ(echo.directory, "/JAM/FILES");
  EXPECT_EQ(echo.type, "EJ");
  EXPECT_EQ(echo.from_name, "Tessera");
  EXPECT_EQ(echo.from_address, "2:5020/999.0");
  EXPECT_EQ(echo.to_address, "");
  EXPECT_EQ(echo.to_name, "All");
  EXPECT_EQ(echo.subject, "New file(s) reporting ...");
  EXPECT_EQ(echo.attributes, "PVT LOC");
  EXPECT_EQ(echo.main_zone, 2);
  // One line each from the head, item and foot of the fixture's template. The 5 is the length of
  // "12345", and the address in the foot is the definition's own, printed with its point.
  EXPECT_EQ(echo.body, (Lines{"New files", "FILES ONE.ZIP 5 First file", "End, 2:5020/999.0"}));
  const testing::PostedMessage& netmail = host_.posts[1];
  EXPECT_EQ(netmail.type, "NF");
  EXPECT_EQ(netmail.to_address, "2:5020/1.2");
  EXPECT_EQ(netmail.to_name, "SysOp");
  EXPECT_EQ(netmail.body, echo.body);

  EXPECT_FALSE(Kept("ANNOUNCE/ONE.TIC"));
  EXPECT_TRUE(Kept("ANNOUNCE/NOTES.TXT"));
  // With no failed post, no pending store may remain.
  EXPECT_FALSE(Kept("ANNOUNCE/PENDING"));
  EXPECT_TRUE(log_.Has("*Found 1 tic files for announce")) << log_.All();
  // The break flag is off around each post and around the deletion.
  EXPECT_EQ(host_.events,
            (Lines{"mark OK", "break off", "post /JAM/FILES (break off)", "break on", "dispose",
                   "mark OK", "break off", "post /NETMAIL (break off)", "break on", "dispose",
                   "mark OK", "break off", "break on", "mark OK"}));
}

TEST_F(AnnounceTest, EachDefinitionAnnouncesTheGroupsItCovers) {
  AddFileecho("ALPHA", "A");
  AddFileecho("BETA", "B");
  AddFileecho("NOGROUP", "");
  // The groups text doubles as the message area, so `directory` tells which definition made a
  // post. "C" covers none of the files, which leaves three posts for four definitions.
  for (const char* groups : {"A", "AB", "*", "C"}) AddDefinition(3, groups, groups);
  KeepTic("1.TIC", "ALPHA", "A.ZIP");
  KeepTic("2.TIC", "BETA", "B.ZIP");
  KeepTic("3.TIC", "GONE", "G.ZIP");  // no longer configured
  KeepTic("4.TIC", "NOGROUP", "N.ZIP");
  // Sorting by file name makes the expected order independent of the directory listing. The cast
  // is needed because the setup field is a plain char pointer.
  setup_.announce_sort = const_cast<char*>("FILE");
  Announce(setup_, host_);

  ASSERT_EQ(host_.posts.size(), 3u) << log_.All();
  EXPECT_EQ(host_.posts[0].directory, "A");
  EXPECT_EQ(ItemLines(0), (Lines{"ALPHA A.ZIP 0 "}));
  EXPECT_EQ(host_.posts[1].directory, "AB");
  EXPECT_EQ(ItemLines(1), (Lines{"ALPHA A.ZIP 0 ", "BETA B.ZIP 0 "}));
  EXPECT_EQ(host_.posts[2].directory, "*");
  // "*" also takes files whose area is not configured or has no group; "A" and "AB" take neither.
  EXPECT_EQ(ItemLines(2),
            (Lines{"ALPHA A.ZIP 0 ", "BETA B.ZIP 0 ", "GONE G.ZIP 0 ", "NOGROUP N.ZIP 0 "}));
  EXPECT_TRUE(log_.Has("iNo Announce-tics for this group")) << log_.All();
}

TEST_F(AnnounceTest, TheSizeIsTheStoredFilesElseTheTicsSizeLine) {
  AddFileecho("FILES", "A");
  Store("FILES", "STORED.ZIP", "1234567");
  // This text is 42 bytes long, so a size taken from the inbound would show up as 42 instead of 7.
  dir_.Write("IN/STORED.ZIP", "a file of this name waiting in the inbound");
  AddDefinition(3, "ECHO");
  KeepTic("1.TIC", "FILES", "STORED.ZIP", "Size 99\r\n");
  KeepTic("2.TIC", "FILES", "PURGED.ZIP", "Size 2048\r\n");
  // The second Size line is not a number and must not replace the 77 before it.
  KeepTic("3.TIC", "GONE", "OTHER.ZIP", "Size 77\r\nSize x\r\n");
  KeepTic("4.TIC", "FILES", "NOSIZE.ZIP");
  setup_.announce_sort = const_cast<char*>("FILE");
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 1u) << log_.All();
  // In file name order: no size at all gives 0, two sizes come from Size lines, and the stored
  // file's 7 bytes win over its "Size 99".
  EXPECT_EQ(ItemLines(0), (Lines{"FILES NOSIZE.ZIP 0 ", "GONE OTHER.ZIP 77 ",
                                 "FILES PURGED.ZIP 2048 ", "FILES STORED.ZIP 7 "}));
}

TEST_F(AnnounceTest, ControlCharactersOfTicValuesBecomeBlanks) {
  AddDefinition(3, "ECHO");
  // The literal is split after the second \x01 because the A of AREA is a hex digit and would
  // otherwise become part of the escape.
  KeepTic("1.TIC", "FILES", "ONE.ZIP",
          "Desc line\x01MSGID: 1:2/3 4\tend\rmore\r\nLDesc \x01"
          "AREA:FAKE\r\n");
  WriteTemplate(
      "@item@file@ @filedesc@\n@item@if@ @longdesc1@ <> NIL\n@item@longdesc1@\n"
      "@item@end@\n");
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 1u) << log_.All();
  // The \x01, tab and carriage return each become one blank. " AREA:FAKE" has 10 characters, and
  // 35 blanks fill it up to the fixture's long description margin of 45.
  EXPECT_EQ(host_.posts[0].body,
            (Lines{"ONE.ZIP line MSGID: 1:2/3 4 end more", " AREA:FAKE" + std::string(35, ' ')}));
}

TEST_F(AnnounceTest, ATicThatCannotBeReadIsNotAnnouncedButDeleted) {
  AddDefinition(3, "ECHO");
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  dir_.Write("ANNOUNCE/2.TIC", "\x01\x02 garbage \xff\r\n\r\n");
  // Has a matching name but is skipped as a directory, so it is missing from the count of 2 below
  // and survives the deletion.
  std::filesystem::create_directories(dir_ / "ANNOUNCE/3.TIC");  // a folder, not a TIC
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 1u) << log_.All();
  EXPECT_EQ(ItemLines(0), (Lines{"FILES ONE.ZIP 0 "}));
  EXPECT_TRUE(log_.Has("iTic without a file name, not announced: " + (dir_ / "ANNOUNCE/2.TIC")))
      << log_.All();
  EXPECT_TRUE(log_.Has("*Found 2 tic files for announce"));
  EXPECT_FALSE(Kept("ANNOUNCE/2.TIC"));
  EXPECT_TRUE(Kept("ANNOUNCE/3.TIC"));
}

TEST_F(AnnounceTest, ADefinitionWithoutMessageAreaIsSkipped) {
  AddDefinition(3, nullptr);
  // The second definition shows that the run goes on after the skipped one.
  AddDefinition(3, "ECHO");
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 1u);
  EXPECT_TRUE(log_.Has("?Announce nil record ...")) << log_.All();
}

TEST_F(AnnounceTest, ATemplateGoneBeforeAPostGivesItsOneLine) {
  AddDefinition(3, "FIRST");
  AddDefinition(3, "SECOND");
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  // `on_post` is a plain function pointer, so the lambda cannot capture; a static variable can be
  // used without capturing.
  static std::string template_file;
  template_file = dir_ / "TPL/ANNOUNCE.TPL";
  // Runs inside the first post, when Run's check and the first message's template loading are
  // already over, so only the second message misses the template.
  host_.on_post = [](const testing::PostedMessage&) { std::filesystem::remove(template_file); };
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 2u);
  EXPECT_EQ(host_.posts[1].body, (Lines{"Meta command: ANNOUNCE.TPL not found"}));
  EXPECT_TRUE(log_.Has("!Meta command: ANNOUNCE.TPL not found")) << log_.All();
}

}  // namespace
}  // namespace tessera::announce
