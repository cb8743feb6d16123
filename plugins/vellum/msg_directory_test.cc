// msg_directory_test.cc -- *.MSG netmail and echomail through the exports: file layout,
// numbering with gaps, kill and repost.
#include "plugins/vellum/msg_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/fs.h"
#include "plugins/vellum/little_endian.h"
#include "plugins/vellum/test_handle.h"
#include "support/test_helpers.h"

namespace tessera::vellum {
namespace {

using support::testing::TempDir;
using testing::TestHandle;
using Lines = std::vector<std::string>;

// Posts one netmail through the exports and returns the status of vellum_postmessage, 0 on
// success. Posts leave number 1 free, so in an empty directory the first call writes 2.msg and the
// next ones 3.msg, 4.msg and so on; the numbers in the tests below rest on that.
int32_t PostNetmail(const std::string& dir, const std::string& subject, const char* type = "NF") {
  TestHandle post(dir, type);
  post.Header("Tessera", "2:5020/1.5", "Sysop", "1:451/30.0", subject, "PVT LOC")
      .Body({"\x01"
             "FLAGS DIR",
             "Line one", "", "Line three"});
  int32_t status = vellum_postmessage(post.get());
  vellum_disposemessage(post.get());
  return status;
}

TEST(MsgDirectoryTest, PostedFileHasHeaderKludgesAndCrLines) {
  TempDir dir;
  ASSERT_EQ(PostNetmail(dir.path(), "Answer"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "1.msg"));  // left to the tosser's highwater mark
  std::string bytes = TempDir::Read(dir / "2.msg");
  ASSERT_GT(bytes.size(), 190u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("Tessera\0", 8));
  EXPECT_EQ(bytes.substr(36, 6), std::string("Sysop\0", 6));
  EXPECT_EQ(bytes.substr(72, 7), std::string("Answer\0", 7));
  EXPECT_EQ(Get16(bytes, 166), 30);      // destination node
  EXPECT_EQ(Get16(bytes, 168), 1);       // origin node
  EXPECT_EQ(Get16(bytes, 172), 5020);    // origin net
  EXPECT_EQ(Get16(bytes, 174), 451);     // destination net
  EXPECT_EQ(Get16(bytes, 186), 0x0101);  // PVT LOC
  std::string text = bytes.substr(190);
  // INTL names the destination before the origin. Point 5 of the sender gives an FMPT line, while
  // point 0 of the addressee gives no TOPT line, so MSGID follows directly.
  EXPECT_TRUE(
      text.starts_with("\x01INTL 1:451/30 2:5020/1\r\x01"
                       "FMPT 5\r\x01MSGID: 2:5020/1.5 "))
      << text;
  // The posted kludge comes after the generated ones on a line of its own; the empty body line
  // survives as two carriage returns in a row.
  EXPECT_NE(text.find("\r\x01"
                      "FLAGS DIR\rLine one\r\rLine three\r"),
            std::string::npos);
  EXPECT_EQ(text.back(), '\0');
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(MsgDirectoryTest, ReadGivesHeaderAddressesAttributesAndKludgeLines) {
  TempDir dir;
  ASSERT_EQ(PostNetmail(dir.path(), "Answer"), 0);
  TestHandle read(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(testing::Value(read->number), 2);
  EXPECT_EQ(TestHandle::Text(read->from_name), "Tessera");
  EXPECT_EQ(TestHandle::Text(read->from_address), "2:5020/1.5");
  EXPECT_EQ(TestHandle::Text(read->to_address), "1:451/30.0");
  EXPECT_EQ(TestHandle::Text(read->to_name), "Sysop");
  EXPECT_EQ(TestHandle::Text(read->subject), "Answer");
  EXPECT_EQ(TestHandle::Text(read->attributes), "PVT LOC");
  Lines body = read.BodyLines();
  // Three generated lines (INTL, FMPT, MSGID) and the four posted ones; the closing null and the
  // final carriage return give no line of their own.
  ASSERT_EQ(body.size(), 7u);
  EXPECT_EQ(body[0], "\x01INTL 1:451/30 2:5020/1");
  EXPECT_TRUE(body[2].starts_with("\x01MSGID: "));
  EXPECT_EQ(Lines(body.begin() + 3, body.end()), (Lines{"\x01"
                                                        "FLAGS DIR",
                                                        "Line one", "", "Line three"}));
}

TEST(MsgDirectoryTest, NumbersWithGaps) {
  TempDir dir;
  // Gives 2.msg, 3.msg and 4.msg with the subjects m0, m1 and m2; killing 3 then leaves a gap in
  // the middle.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(PostNetmail(dir.path(), "m" + std::to_string(i)), 0);
  {
    TestHandle kill(dir.path(), "NF");
    kill->number = 3;
    vellum_killmessage(kill.get());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "3.msg"));

  TestHandle scan(dir.path(), "NF");
  scan->number = 1;
  // Status 4 means a number without a message below the highest one, 5 a number past it. A caller
  // counting upwards can go on after 4 but has to stop at 5, so the two must stay distinct.
  EXPECT_EQ(vellum_readheader(scan.get()), 4);
  scan->number = 3;
  EXPECT_EQ(vellum_readheader(scan.get()), 4);
  EXPECT_EQ(testing::Value(scan->from_name), nullptr);
  scan->number = 4;
  EXPECT_EQ(vellum_readheader(scan.get()), 0);
  EXPECT_EQ(TestHandle::Text(scan->subject), "m2");
  EXPECT_EQ(testing::Value(scan->body), nullptr);
  scan->number = 5;
  EXPECT_EQ(vellum_readheader(scan.get()), 5);

  scan->number = 3;  // readmessage moves on to the next message
  EXPECT_EQ(vellum_readmessage(scan.get()), 0);
  EXPECT_EQ(testing::Value(scan->number), 4);
  scan->number = 5;
  EXPECT_EQ(vellum_readmessage(scan.get()), 5);

  ASSERT_EQ(PostNetmail(dir.path(), "m3"), 0);  // the next free number follows the highest
  EXPECT_TRUE(std::filesystem::exists(dir / "5.msg"));
}

TEST(MsgDirectoryTest, WhatAnotherProgramChangesDuringAScanIsSeen) {
  TempDir dir;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(PostNetmail(dir.path(), "m" + std::to_string(i)), 0);
  TestHandle scan(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);  // 2.msg, the listing is known now
  // Done with the file system directly, so neither Added nor Removed of the listing is called and
  // the directory's time has to show the change.
  std::filesystem::copy_file(dir / "3.msg", dir / "9.msg");
  std::filesystem::remove(dir / "3.msg");
  // Moved on, as a later tick of the clock would.
  ASSERT_TRUE(platform::SetFileTime(dir.path(), platform::SecondsSince1970() + 10));
  scan->number = 3;
  EXPECT_EQ(vellum_readheader(scan.get()), 4);
  EXPECT_EQ(vellum_readmessage(scan.get()), 0);
  EXPECT_EQ(testing::Value(scan->number), 9);
  ASSERT_EQ(PostNetmail(dir.path(), "m2"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "10.msg"));
}

TEST(MsgDirectoryTest, AListedMessageRemovedUnseenIsAGapWithoutComplaint) {
  TempDir dir;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(PostNetmail(dir.path(), "m" + std::to_string(i)), 0);
  TestHandle scan(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  // Renamed to a spelling the listing never saw, which only listing again finds.
  std::filesystem::rename(dir / "3.msg", dir / "03.msg");
  support::testing::LogCapture log;
  // Message 3 is the second one posted, so m1 shows that 03.msg was found under the same number.
  // Once that is gone as well, 4.msg still lies above it and the number is a gap.
  scan->number = 3;
  EXPECT_EQ(vellum_readheader(scan.get()), 0);
  EXPECT_EQ(TestHandle::Text(scan->subject), "m1");
  std::filesystem::remove(dir / "03.msg");
  EXPECT_EQ(vellum_readheader(scan.get()), 4);
  EXPECT_TRUE(log.lines().empty()) << log.All();
}

TEST(MsgDirectoryTest, ReadsFileNamesOfAnyCaseAndSkipsOtherNames) {
  TempDir dir;
  ASSERT_EQ(PostNetmail(dir.path(), "first"), 0);
  std::filesystem::rename(dir / "2.msg", dir / "7.MSG");
  // Neither name counts as a message: notes.msg has no digits before the dot, and 8.txt does not
  // match the *.msg search. Number 8 thus lies past the end and is free for the next post.
  dir.Write("notes.msg", "x");
  dir.Write("8.txt", "x");
  TestHandle read(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(testing::Value(read->number), 7);
  EXPECT_EQ(TestHandle::Text(read->subject), "first");
  read->number = 8;
  EXPECT_EQ(vellum_readheader(read.get()), 5);
  ASSERT_EQ(PostNetmail(dir.path(), "second"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "8.msg"));
}

TEST(MsgDirectoryTest, EmptyOrMissingDirectoryEndsAtOnce) {
  TempDir dir;
  TestHandle read(dir / "missing", "NF");
  EXPECT_EQ(vellum_readmessage(read.get()), 5);
  EXPECT_EQ(vellum_readheader(read.get()), 5);
}

TEST(MsgDirectoryTest, KillAndRepostKeepsTheMessageWithRcv) {
  TempDir dir;
  ASSERT_EQ(PostNetmail(dir.path(), "request"), 0);
  ASSERT_EQ(PostNetmail(dir.path(), "other"), 0);
  TestHandle scan(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  std::string msgid = scan.BodyLines()[2];
  // The kill leaves the texts in the handle. The post must be the next call through it, with
  // number, directory and base type unchanged; only then does TakeKill match and Rewrite get
  // number 2.
  vellum_killmessage(scan.get());
  scan->attributes = scan.Keep(TestHandle::Text(scan->attributes) + " RCV");
  ASSERT_EQ(vellum_postmessage(scan.get()), 0);
  EXPECT_EQ(testing::Value(scan->number), 2);  // the scan goes on from where it was
  // Dispose frees the body the plug-in gave but must not touch the attributes, which now point at
  // a string of the test.
  vellum_disposemessage(scan.get());
  EXPECT_EQ(testing::Value(scan->body), nullptr);
  EXPECT_EQ(TestHandle::Text(scan->attributes), "PVT LOC RCV");  // the program's own text

  // Written anew under its own number: a scan going on from there does not meet it again.
  EXPECT_FALSE(std::filesystem::exists(dir / "4.msg"));
  TestHandle reread(dir.path(), "NF");
  reread->number = 2;
  ASSERT_EQ(vellum_readheader(reread.get()), 0);
  ASSERT_EQ(vellum_readmessage(reread.get()), 0);
  EXPECT_EQ(TestHandle::Text(reread->subject), "request");
  EXPECT_EQ(TestHandle::Text(reread->attributes), "PVT RCV LOC");
  Lines body = reread.BodyLines();
  // The body posted again already holds its INTL and MSGID lines. The rewrite must keep them and
  // add no second ones: the old MSGID line occurs once, and no other MSGID line stands beside it.
  EXPECT_EQ(std::count_if(body.begin(), body.end(),
                          [](const std::string& l) { return l.starts_with("\x01INTL"); }),
            1);
  EXPECT_EQ(std::count(body.begin(), body.end(), msgid), 1);
  EXPECT_EQ(std::count_if(body.begin(), body.end(),
                          [](const std::string& l) { return l.starts_with("\x01MSGID"); }),
            1);
}

TEST(MsgDirectoryTest, ReceivedMessageWrittenAnewStaysUnsentAndNonLocal) {
  Message message;
  message.attributes = "PVT SNT RCV";
  std::string file = StoredMessageFile(message, MessageKind::kNetmail, "");
  // 0x000D is one bit for each of the three words, 1 + 4 + 8. RCV makes the difference: with it
  // SNT is kept and LOC (0x0100) is not added; without it SNT is dropped and LOC is set.
  EXPECT_EQ(Get16(file, 186), 0x000D);
  message.attributes = "PVT SNT";
  file = StoredMessageFile(message, MessageKind::kNetmail, "");
  EXPECT_EQ(Get16(file, 186), 0x0101);  // a post is local and not sent yet
}

TEST(MsgDirectoryTest, EchomailGetsTearAndOriginButNoIntl) {
  TempDir dir;
  TestHandle post(dir.path(), "EF");
  // Echomail may lack a destination address; reading it back gives an empty text, not an address
  // made of zeros.
  post.Header("Tessera", "2:5020/1", "All", "", "New files", "PVT LOC").Body({"FILE.ZIP  12k"});
  ASSERT_EQ(vellum_postmessage(post.get()), 0);
  std::string text = TempDir::Read(dir / "2.msg").substr(190);
  EXPECT_EQ(text.find("INTL"), std::string::npos);
  EXPECT_NE(text.find("\rFILE.ZIP  12k\r--- Tessera\r * Origin: Tessera (2:5020/1)\r"),
            std::string::npos)
      << text;
  TestHandle read(dir.path(), "EF");
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(TestHandle::Text(read->to_address), "");
  EXPECT_EQ(TestHandle::Text(read->from_address), "2:5020/1.0");
}

TEST(MsgDirectoryTest, PostNeedsParsedAddresses) {
  TempDir dir;
  TestHandle post(dir.path(), "NF");
  post.Header("Tessera", "", "Sysop", "1:451/30", "s", "PVT LOC");
  // vellum_postmessage checks the addresses before it calls Post, so a refusal with 4 leaves no
  // file behind.
  EXPECT_EQ(vellum_postmessage(post.get()), 4);
  post.Header("Tessera", "2:5020/1", "Sysop", "nowhere", "s", "PVT LOC");
  EXPECT_EQ(vellum_postmessage(post.get()), 4);
  EXPECT_FALSE(std::filesystem::exists(dir / "2.msg"));
}

TEST(MsgDirectoryTest, ShortFileIsPassedOver) {
  TempDir dir;
  // The name alone puts this file in the listing; that it holds no whole header shows only when it
  // is read. The header read then reports a gap, and vellum_readmessage passes over it to 2.
  dir.Write("1.msg", "short");
  ASSERT_EQ(PostNetmail(dir.path(), "good"), 0);
  TestHandle read(dir.path(), "NF");
  read->number = 1;
  EXPECT_EQ(vellum_readheader(read.get()), 4);
  read->number = 0;
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(testing::Value(read->number), 2);
}

// A stored-message header from "Link" at 2:5020/2 to "Tessera" at 2:5020/1, no attributes.
std::string HeaderBytes() {
  std::string bytes(190, '\0');
  bytes.replace(0, 4, "Link");
  bytes.replace(36, 7, "Tessera");
  bytes.replace(72, 4, "pass");
  Put16(&bytes, 166, 1);     // destination node
  Put16(&bytes, 168, 2);     // origin node
  Put16(&bytes, 172, 5020);  // origin net
  Put16(&bytes, 174, 5020);  // destination net
  return bytes;
}

TEST(MsgDirectoryTest, FilesShorterThanTheHeaderAreGaps) {
  // 189 is one byte short of the 190-byte header, the largest size that still has to be refused.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{189}}) {
    TempDir dir;
    dir.Write("2.msg", HeaderBytes().substr(0, size));
    dir.Write("3.msg", HeaderBytes());
    TestHandle read(dir.path(), "NF");
    read->number = 2;
    EXPECT_EQ(vellum_readheader(read.get()), 4) << size;
    read->number = 0;
    ASSERT_EQ(vellum_readmessage(read.get()), 0) << size;
    EXPECT_EQ(testing::Value(read->number), 3) << size;
    EXPECT_TRUE(read.BodyLines().empty()) << size;  // a header alone: no text, no null byte
  }
}

TEST(MsgDirectoryTest, TextWithoutClosingNullEndsAtTheEndOfTheFile) {
  TempDir dir;
  // Nothing follows the last letter, neither a line end nor a null, so the end of the file has to
  // close the line. The line feed after the carriage return is dropped, not read as an empty line.
  dir.Write("2.msg", HeaderBytes() + "%LIST\r\nlast line without end");
  TestHandle read(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(read.BodyLines(), (Lines{"%LIST", "last line without end"}));
}

TEST(MsgDirectoryTest, HugeKludgeLinesAreReadWithoutHarm) {
  TempDir dir;
  // A number of a million digits overflows every integer type, and both halves of INTL are made of
  // it.
  const std::string huge(1 << 20, '9');
  dir.Write("2.msg", HeaderBytes() + "\x01INTL " + huge + " " + huge + "\r\x01" + "FMPT " + huge +
                         "\r\x01TOPT -" + huge + "\r\x01" + "FMPT\r\x01" +
                         std::string(1 << 20, 'K') + "\rbody\r" + std::string(1, '\0'));
  TestHandle read(dir.path(), "NF");
  read->main_zone = 2;
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  // Values that do not parse leave the header's address with the main zone and point 0.
  EXPECT_EQ(TestHandle::Text(read->from_address), "2:5020/2.0");
  EXPECT_EQ(TestHandle::Text(read->to_address), "2:5020/1.0");
  Lines body = read.BodyLines();
  // INTL, FMPT, TOPT, the FMPT without a value, the line of K and the body: no line is dropped or
  // cut for its size. The + 1 below is the control byte.
  ASSERT_EQ(body.size(), 6u);
  EXPECT_EQ(body[4].size(), (1u << 20) + 1);
  EXPECT_EQ(body[5], "body");
}

TEST(MsgDirectoryTest, NoPostPastTheHighestReadableNumber) {
  TempDir dir;
  // Nine digits are the most MessageNumberOf accepts, so a file with the number after this one
  // could be written but not listed again; the post fails with 3 instead.
  dir.Write("999999999.msg", HeaderBytes());
  EXPECT_EQ(PostNetmail(dir.path(), "lost"), 3);
  EXPECT_FALSE(std::filesystem::exists(dir / "1000000000.msg"));  // no reader would find it
}

TEST(MsgDirectoryTest, ARequestIn1MsgIsWrittenAnewAtTheEnd) {
  TempDir dir;
  dir.Write("1.msg", HeaderBytes() + "%LIST\r");
  dir.Write("2.msg", HeaderBytes());
  TestHandle scan(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  ASSERT_EQ(testing::Value(scan->number), 1);
  vellum_killmessage(scan.get());
  scan->attributes = scan.Keep(TestHandle::Text(scan->attributes) + " RCV");
  // The post follows the kill, so it asks for number 1 again; as posts keep off that number, it
  // goes after the highest, 2, and becomes 3.msg.
  ASSERT_EQ(vellum_postmessage(scan.get()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "1.msg"));  // the tossers' highwater mark
  EXPECT_TRUE(std::filesystem::exists(dir / "3.msg"));
}

}  // namespace
}  // namespace tessera::vellum
