// jam_base_test.cc -- JAM bases through the exports: created files, header and index CRCs,
// numbering with gaps, kill and repost.
#include "plugins/vellum/jam_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plugins/vellum/attributes.h"
#include "plugins/vellum/jam_message.h"
#include "plugins/vellum/jam_records.h"
#include "plugins/vellum/little_endian.h"
#include "plugins/vellum/test_handle.h"
#include "support/test_helpers.h"

namespace tessera::vellum {
namespace {

using support::testing::TempDir;
using testing::TestHandle;
using Lines = std::vector<std::string>;

int32_t Post(const std::string& base, const char* type, const std::string& subject,
             const std::string& to_name = "Sysop") {
  TestHandle post(base, type);
  post.Header("Tessera", "2:5020/1", to_name, "2:5020/2.7", subject, "PVT LOC")
      .Body({"\x01"
             "FLAGS: DIR K/S",
             "\x01"
             "CHRS: CP866 2",
             "Hello", "SEEN-BY: 5020/1 2"});
  return vellum_postmessage(post.get());
}

TEST(JamBaseTest, CrcIsTheJamVariant) {
  EXPECT_EQ(JamCrc("123456789"), 0x340BC6D9u);  // CRC-32 without the final inversion
  EXPECT_EQ(JamCrc("SysOp"), JamCrc("sysop"));
}

TEST(JamBaseTest, PostCreatesTheBaseWithItsFourFiles) {
  TempDir dir;
  std::string base = dir / "areas/netmail";
  ASSERT_EQ(Post(base, "NJ", "first"), 0);
  ASSERT_EQ(Post(base, "NJ", "second", "All"), 0);
  for (const char* extension : {".jhr", ".jdt", ".jdx", ".jlr"})
    EXPECT_TRUE(std::filesystem::exists(base + extension)) << extension;

  std::string headers = TempDir::Read(base + ".jhr");
  JamBaseHeader fixed;
  ASSERT_TRUE(DecodeJamBaseHeader(headers, &fixed));
  EXPECT_EQ(fixed.active_messages, 2u);
  EXPECT_EQ(fixed.mod_counter, 2u);
  EXPECT_EQ(fixed.base_number, 1u);

  std::string index = TempDir::Read(base + ".jdx");
  ASSERT_EQ(index.size(), 16u);
  EXPECT_EQ(Get32(index, 0), JamCrc("sysop"));
  EXPECT_EQ(Get32(index, 4), 1024u);
  EXPECT_EQ(Get32(index, 8), JamCrc("all"));

  JamMessageHeader header;
  uint32_t subfield_length = 0;
  ASSERT_TRUE(
      DecodeJamFixedHeader(std::string_view(headers).substr(1024), &header, &subfield_length));
  EXPECT_EQ(header.number, 1u);
  EXPECT_EQ(header.attribute, kJamTypeNet | 0x4 | kJamLocal | 0x400 | 0x20);  // PVT DIR K/S
  EXPECT_EQ(header.text_offset, 0u);
  EXPECT_EQ(Get32(index, 12), 1024u + kJamMessageHeaderSize + subfield_length);
  ASSERT_TRUE(DecodeJamSubfields(
      std::string_view(headers).substr(1024 + kJamMessageHeaderSize, subfield_length),
      &header.subfields));
  std::string msgid;
  for (const JamSubfield& field : header.subfields)
    if (field.id == kJamMsgid) msgid = field.data;
  ASSERT_FALSE(msgid.empty());
  EXPECT_EQ(header.msgid_crc, JamCrc(msgid));
  EXPECT_EQ(TempDir::Read(base + ".jdt").substr(0, header.text_length), "Hello\r");
}

TEST(JamBaseTest, ReadGivesTheMessageBack) {
  TempDir dir;
  std::string base = dir / "mail";
  ASSERT_EQ(Post(base, "NJ", "first"), 0);
  TestHandle read(base, "NJ");
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(testing::Value(read->number), 1);
  EXPECT_EQ(TestHandle::Text(read->from_name), "Tessera");
  EXPECT_EQ(TestHandle::Text(read->from_address), "2:5020/1.0");
  EXPECT_EQ(TestHandle::Text(read->to_address), "2:5020/2.7");
  EXPECT_EQ(TestHandle::Text(read->to_name), "Sysop");
  EXPECT_EQ(TestHandle::Text(read->subject), "first");
  EXPECT_EQ(TestHandle::Text(read->attributes), "PVT K/S LOC DIR");
  Lines body = read.BodyLines();
  // DIR and K/S became attribute bits, so no FLAGS subfield was left to rebuild.
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0],
            "\x01"
            "CHRS: CP866 2");
  EXPECT_TRUE(body[1].starts_with("\x01MSGID: 2:5020/1 "));
  EXPECT_EQ(body[2], "Hello");
  EXPECT_EQ(body[3], "SEEN-BY: 5020/1 2");
}

TEST(JamBaseTest, KillLeavesAGapAndRepostTakesTheNextNumber) {
  TempDir dir;
  std::string base = dir / "mail";
  for (const char* subject : {"one", "two", "three"}) ASSERT_EQ(Post(base, "NJ", subject), 0);
  TestHandle scan(base, "NJ");
  scan->number = 2;
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  ASSERT_EQ(scan.MarkReceived(), 0);
  vellum_disposemessage(scan.get());

  TestHandle check(base, "NJ");
  check->number = 2;
  EXPECT_EQ(vellum_readheader(check.get()), 4);
  check->number = 3;
  EXPECT_EQ(vellum_readheader(check.get()), 0);
  check->number = 4;
  ASSERT_EQ(vellum_readheader(check.get()), 0);
  EXPECT_EQ(TestHandle::Text(check->subject), "two");
  EXPECT_TRUE(HasWord(TestHandle::Text(check->attributes), "RCV"));
  check->number = 5;
  EXPECT_EQ(vellum_readheader(check.get()), 5);
  check->number = 2;
  ASSERT_EQ(vellum_readmessage(check.get()), 0);
  EXPECT_EQ(testing::Value(check->number), 3);

  JamBaseHeader fixed;
  ASSERT_TRUE(DecodeJamBaseHeader(TempDir::Read(base + ".jhr"), &fixed));
  EXPECT_EQ(fixed.active_messages, 3u);
  std::string headers = TempDir::Read(base + ".jhr");
  uint32_t killed_at = Get32(TempDir::Read(base + ".jdx"), 12);
  EXPECT_NE(Get32(headers, killed_at + kJamAttributeOffset) & kJamDeleted, 0u);

  // The repost kept its MSGID: one MSGID subfield, the same as before.
  TestHandle first(base, "NJ");
  first->number = 4;
  ASSERT_EQ(vellum_readmessage(first.get()), 0);
  Lines body = first.BodyLines();
  EXPECT_EQ(std::count_if(body.begin(), body.end(),
                          [](const std::string& l) { return l.starts_with("\x01MSGID"); }),
            1);
}

TEST(JamBaseTest, EchomailIsTypedEchoAndEndsWithOrigin) {
  TempDir dir;
  std::string base = dir / "announce";
  TestHandle post(base, "EJ");
  post.Header("Tessera", "2:5020/1", "All", "", "New files", "PVT LOC").Body({"FILE.ZIP"});
  ASSERT_EQ(vellum_postmessage(post.get()), 0);
  std::string headers = TempDir::Read(base + ".jhr");
  JamMessageHeader header;
  uint32_t length = 0;
  ASSERT_TRUE(DecodeJamFixedHeader(std::string_view(headers).substr(1024), &header, &length));
  EXPECT_NE(header.attribute & kJamTypeEcho, 0u);
  EXPECT_EQ(header.attribute & (kJamTypeNet | kJamSent), 0u);
  EXPECT_EQ(TempDir::Read(base + ".jdt"), "FILE.ZIP\r--- Tessera\r * Origin: Tessera (2:5020/1)\r");
}

TEST(JamBaseTest, TextPastTheEndOfTheTextFileIsAGap) {
  TempDir dir;
  std::string base = dir / "mail";
  ASSERT_EQ(Post(base, "NJ", "one"), 0);
  ASSERT_EQ(Post(base, "NJ", "two"), 0);
  std::filesystem::resize_file(base + ".jdt", 3);
  TestHandle read(base, "NJ");
  read->number = 1;
  EXPECT_EQ(vellum_readmessage(read.get()), 5);  // both texts are cut off now
  read->number = 1;
  EXPECT_EQ(vellum_readheader(read.get()), 4);  // a message without its text is no message
}

TEST(JamBaseTest, DamagedBaseIsRefused) {
  TempDir dir;
  dir.Write("bad.jhr", std::string(1024, 'x'));
  TestHandle post(dir / "bad", "NJ");
  post.Header("Tessera", "2:5020/1", "Sysop", "2:5020/2", "s", "PVT LOC");
  EXPECT_EQ(vellum_postmessage(post.get()), 5);
  TestHandle read(dir / "bad", "NJ");
  EXPECT_EQ(vellum_readmessage(read.get()), 5);
}

// Two posted messages, "one" and "two"; returns the offset of the second header.
uint32_t TwoMessages(const std::string& base) {
  EXPECT_EQ(Post(base, "NJ", "one"), 0);
  EXPECT_EQ(Post(base, "NJ", "two"), 0);
  return Get32(TempDir::Read(base + ".jdx"), 12);
}

void Overwrite32(const std::string& file, std::size_t offset, uint32_t value) {
  std::string bytes = TempDir::Read(file);
  Put32(&bytes, offset, value);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Message 1 is no message, message 2 is still read, and nothing crashes.
void ExpectFirstIsAGap(const std::string& base) {
  TestHandle read(base, "NJ");
  read->number = 1;
  EXPECT_EQ(vellum_readheader(read.get()), 4);
  read->number = 0;
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(testing::Value(read->number), 2);
  EXPECT_EQ(TestHandle::Text(read->subject), "two");
}

TEST(JamBaseTest, SubfieldLengthsPastTheEndMakeAGap) {
  constexpr std::size_t kFirst = kJamBaseHeaderSize;
  const struct {
    std::size_t offset;  // in the .jhr
    uint32_t value;
  } cases[] = {
      {kFirst + 8, 0xFFFFFFF0u},                          // subfields longer than the file
      {kFirst + 8, 0x7FFFFFFFu},                          // the same, as a positive length
      {kFirst + kJamMessageHeaderSize + 4, 0xFFFFFFFFu},  // one subfield past all of them
      {kFirst + kJamMessageHeaderSize + 4, 1u << 16},     // and past the file
  };
  for (const auto& each : cases) {
    TempDir dir;
    std::string base = dir / "mail";
    TwoMessages(base);
    Overwrite32(base + ".jhr", each.offset, each.value);
    SCOPED_TRACE(each.offset);
    ExpectFirstIsAGap(base);
  }
}

TEST(JamBaseTest, IndexRecordsPointingElsewhereAreGapsAndAreNotKilled) {
  for (int which = 0; which < 6; ++which) {
    TempDir dir;
    std::string base = dir / "mail";
    uint32_t second = TwoMessages(base);
    uint32_t size = static_cast<uint32_t>(TempDir::Read(base + ".jhr").size());
    const uint32_t offsets[] = {
        size,         // just past the header file
        size - 10,    // a header cut short by the end of the file
        0xFFFFFFCCu,  // past any file; its attribute offset wraps to 0 in 32 bits
        second + 8,   // inside another message's header
        4,            // inside the base header
        0,            // the base header, which starts with a message header's signature
    };
    Overwrite32(base + ".jdx", 4, offsets[which]);
    if (offsets[which] == 0) {
      // Where a message header keeps its revision (1) and subfield length (0).
      Overwrite32(base + ".jhr", 4, 1);
      Overwrite32(base + ".jhr", 8, 0);
    }
    SCOPED_TRACE(which);
    ExpectFirstIsAGap(base);

    std::string before = TempDir::Read(base + ".jhr");
    TestHandle kill(base, "NJ");
    kill->number = 1;
    vellum_killmessage(kill.get());
    EXPECT_EQ(TempDir::Read(base + ".jhr"), before);  // no bit of another record flipped
    ExpectFirstIsAGap(base);
  }
}

}  // namespace
}  // namespace tessera::vellum
