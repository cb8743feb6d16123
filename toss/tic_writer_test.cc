// tic_writer_test.cc -- the outgoing TIC byte for byte, its failures, and reading it back.
#include "toss/tic_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "toss/path_entry.h"
#include "toss/tic_reader.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

using testing::Address;

// Checks what WriteTic and AppendTicLine leave on disk by writing real files below a temporary
// directory and comparing their bytes. The fixture supplies a link, a link table, a fixed moment
// and an output directory. A test gets its record by passing a source text through ReadTic, then
// alters the setup, record or context and inspects the TIC that was written. The source here has
// lower-case names, a six-digit CRC and an abbreviated second seen-by address, so the reader's
// normalising shows up in the expected output.
constexpr char kSourceTic[] =
    "Area fido.files\r\n"
    "Origin 9:999/1\r\n"
    "From 9:999/58\r\n"
    "File file.zip\r\n"
    "Size 5\r\n"
    "Desc a\r\n"
    "Desc b\r\n"
    "Desc c\r\n"
    "Crc 1a2b3c\r\n"
    "Path 9:999/1 946684800 Sat Jan 01 00:00:00 2000 UTC+0300\r\n"
    "Path 9:999/58 946684900 Sat Jan 01 00:01:40 2000\r\n"
    "Seenby 9:999/58 60.1\r\n"
    "Pw pass\r\n";

template <std::size_t N>
void SetPascal(uint8_t (&field)[N], std::string_view text) {
  // Byte 0 is the length and the characters follow without a terminator: "SECRET" is stored as 6
  // and six letters. Nothing is cut here, so a text must fit in N - 1 bytes.
  field[0] = static_cast<uint8_t>(text.size());
  std::memcpy(field + 1, text.data(), text.size());
}

class TicWriterTest : public testing::TossFixture {
 protected:
  TicWriterTest() {
    outtics_ = dir_ / "OUTTICS/SUB";
    // The setup borrows the buffer of `outtics_`, so that string must stay unchanged while the
    // setup points at it. The directory itself is not made here; WriteTic creates it with its
    // parents.
    setup_.outtics = outtics_.data();
    link_ = LinkCopy("9:999/59", "Ivan Petrov", "SECRET");
    // Two of the 512 slots are filled. The others keep zone 0, which the writer skips, so the
    // table adds exactly two Seenby lines.
    table_[0] = Address("9:999/58");
    table_[1] = Address("9:999/59");
    table_[1].flag = 0;  // paused: still among the seen-bys
    context_.setup = &setup_;
    // Fixes the system's own Path line: 14 days, 16:42:23 after 946684800 (the start of 2000) is
    // 947954543, with no time-zone shift applied.
    context_.now = platform::LocalTime{2000, 1, 15, 16, 42, 23, 6, 0};
    Inbound("FILE.ZIP", "abcde");
  }

  static TsLinkCopy LinkCopy(std::string_view address, std::string_view name,
                             std::string_view password) {
    TsStoredAddress stored = Address(address);
    // Zeroing first leaves the unused bytes of the name and password fields defined, as SetPascal
    // fills just the length and the text.
    TsLinkCopy link{};
    link.zone = stored.zone;
    link.net = stored.net;
    link.node = stored.node;
    link.point = stored.point;
    SetPascal(link.name, name);
    SetPascal(link.password, password);
    return link;
  }

  TicPtr ReadSource(std::string_view text = kSourceTic) {
    // The read state is dropped on return, since these tests need just the record. Each call
    // replaces the same SOURCE.TIC.
    TicReadState state;
    return ReadTic(setup_, dir_.Write("IN/SOURCE.TIC", text), Verbose::kNo, &state);
  }

  // The written TIC's contents, or "<none>".
  std::string Write(const TicRecord* tic, const TsLinkCopy& link) {
    std::string name = WriteTic(context_, link, table_, tic);
    if (name.empty()) return "<none>";
    return testing::TempDir::Read(support::JoinPath(outtics_, name));
  }

  std::string outtics_;
  TsLinkCopy link_{};
  TsStoredAddress table_[512] = {};
  TicWriteContext context_;
};

TEST_F(TicWriterTest, GoldenOutput) {
  TicPtr tic = ReadSource();
  // From is the system's own address, not the record's 9:999/58, and Pw is the link's password,
  // not the source's. "a" appears twice because the record keeps it both as the description and as
  // the first long-description item. Seen-by addresses are not merged: 9:999/58 comes once from
  // the record and once from the link table.
  EXPECT_EQ(Write(tic.get(), link_),
            "Area FIDO.FILES\r\n"
            "Areadesc Fido files\r\n"
            "Origin 9:999/1.0\r\n"
            "From 9:999/10.0\r\n"
            "Destination 9:999/59.0, Ivan Petrov\r\n"
            "File FILE.ZIP\r\n"
            "Size 5\r\n"
            "Desc a\r\n"
            "LDesc a\r\n"
            "LDesc b\r\n"
            "LDesc c\r\n"
            "Crc 001A2B3C\r\n"
            "Created by Tessera/W32 v1.00 alpha 14\r\n"
            "Path 9:999/1 946684800 SAT JAN 01 00:00:00 2000 UTC+0300 \r\n"
            "Path 9:999/58 946684900 SAT JAN 01 00:01:40 2000  \r\n"
            "Path 9:999/10 947954543 Sat Jan 15 16:42:23 2000\r\n"
            "Seenby 9:999/58\r\n"
            "Seenby 9:999/60.1\r\n"
            "Seenby 9:999/58\r\n"
            "Seenby 9:999/59\r\n"
            "Pw SECRET\r\n");
  EXPECT_TRUE(log_.lines().empty()) << log_.All();
}

TEST_F(TicWriterTest, TheOwnAddressIsTheOneOfTheLinksZone) {
  TicPtr tic = ReadSource("Area x\r\n");
  // The empty name still leaves the comma and blank after the address in the Destination line.
  // From prints the point even when it is 0, while Path and Seenby leave a zero point out.
  std::string written = Write(tic.get(), LinkCopy("2:5020/77", "", ""));
  EXPECT_NE(written.find("\r\nFrom 2:5020/10.5\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nPath 2:5020/10.5 947954543 "), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nDestination 2:5020/77.0, \r\n"), std::string::npos) << written;
  // A zone without an own address gets the main address.
  written = Write(tic.get(), LinkCopy("3:1/1", "", ""));
  EXPECT_NE(written.find("\r\nFrom 9:999/10.0\r\n"), std::string::npos) << written;
}

TEST_F(TicWriterTest, IgnoresLdescWritesTheLongDescriptionAsDescLines) {
  // Set before ReadSource because the bit affects reading as well as writing.
  setup_.ignores = kIgnoreLdesc;
  TicPtr tic = ReadSource("Desc a\r\nDesc b\r\n");
  std::string written = Write(tic.get(), link_);
  // The source has no Crc line, so the keyword is written with an empty value. The search covers
  // the last two Desc lines and what follows them.
  EXPECT_NE(written.find("\r\nDesc a\r\nDesc b\r\nCrc \r\n"), std::string::npos) << written;
}

TEST_F(TicWriterTest, ControlCharactersInValuesBecomeBlanks) {
  TicPtr tic = ReadSource("Desc one\rtwo\x01three\r\nArea fido.files\r\n");
  // These two values go into the record after the read, so the blanks found in them below can come
  // only from the writer.
  tic->file = ReplaceText(tic->file, "A\nB.ZIP");
  AppendText(tic->long_description, "line\r\nPw stolen");
  std::string written = Write(tic.get(), link_);
  EXPECT_NE(written.find("\r\nDesc one two three\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nFile A B.ZIP\r\n"), std::string::npos) << written;
  // CR and LF each become one blank, hence the two blanks. Left as they were, they would end the
  // line and let the value supply a Pw line of its own.
  EXPECT_NE(written.find("\r\nLDesc line  Pw stolen\r\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("\r\nPw stolen\r\n"), std::string::npos) << written;
}

TEST_F(TicWriterTest, LinesAreCutAt255Characters) {
  TicPtr tic = ReadSource("Area x\r\n");
  tic->area_description = ReplaceText(tic->area_description, std::string(255, 'd'));
  std::string written = Write(tic.get(), link_);
  // The cut counts the keyword: "Areadesc " takes 9 of the 255 characters, which leaves 246 of the
  // 255 letters. CR LF is added after the cut.
  EXPECT_NE(written.find("\r\nAreadesc " + std::string(246, 'd') + "\r\n"), std::string::npos);
}

TEST_F(TicWriterTest, WithoutOuttticsTheMailerNamesTheDirectory) {
  setup_.outtics = nullptr;
  std::string asked_from, asked_link;
  context_.mailer_directory = [&](const TsAddress& from, const TsShortAddress& link) {
    asked_from = support::PrintAddress(from);
    asked_link = support::PrintAddress(link);
    return dir_ / "MAILER/TICS/";
  };
  TicPtr tic = ReadSource();
  std::string name = WriteTic(context_, link_, table_, tic.get());
  ASSERT_FALSE(name.empty()) << log_.All();
  // The mailer is asked with the from address of the record, 9:999/58, although the TIC's own From
  // line carries this system's address.
  EXPECT_EQ(asked_from, "9:999/58.0");
  EXPECT_EQ(asked_link, "9:999/59.0");
  EXPECT_TRUE(support::FileExists(dir_ / ("MAILER/TICS/" + name)));
}

// A drawn name that a file has in another letter case, or a directory, is drawn again,
// and the toss hears only of the name the TIC gets: a journal naming another TIC would
// have a resumed run queue or erase that one.
TEST_F(TicWriterTest, ANameTakenInAnyLetterCaseIsDrawnAgain) {
  dir_.Write("OUTTICS/SUB/qzaaaaaa.tic", "theirs");
  ASSERT_TRUE(platform::MakeDirectory(outtics_ + "/QZBBBBBB.TIC"));
  std::vector<std::string> drawn = {"QZAAAAAA.TIC", "QZBBBBBB.TIC", "QZCCCCCC.TIC"};
  // The counter lives inside the lambda and advances with each draw. Two refused names and one
  // free one use up the list exactly; a fourth draw would run past its end.
  context_.draw_name = [&drawn, next = std::size_t{0}]() mutable { return drawn[next++]; };
  std::vector<std::string> noted;
  context_.before_create = [&](const std::string& path) { noted.push_back(path); };
  TicPtr tic = ReadSource();
  EXPECT_EQ(WriteTic(context_, link_, table_, tic.get()), "QZCCCCCC.TIC") << log_.All();
  EXPECT_EQ(noted, std::vector<std::string>{support::JoinPath(outtics_, "QZCCCCCC.TIC")});
  EXPECT_EQ(testing::TempDir::Read(outtics_ + "/qzaaaaaa.tic"), "theirs");
  EXPECT_TRUE(platform::DirectoryExists(outtics_ + "/QZBBBBBB.TIC"));
  // Sixteen characters reach just past the first line's CR, enough to show that the new TIC was
  // filled.
  EXPECT_EQ(testing::TempDir::Read(outtics_ + "/QZCCCCCC.TIC").substr(0, 16), "Area FIDO.FILES\r");
  EXPECT_TRUE(log_.lines().empty()) << log_.All();
}

TEST_F(TicWriterTest, RefusalsAreLogged) {
  TicPtr tic = ReadSource();
  // A zeroed link has zone 0, which WriteTic refuses before it looks for a directory.
  TsLinkCopy nowhere{};
  EXPECT_EQ(WriteTic(context_, link_, table_, nullptr), "");
  EXPECT_EQ(WriteTic(context_, nowhere, table_, tic.get()), "");
  setup_.outtics = nullptr;  // and no mailer to ask
  EXPECT_EQ(WriteTic(context_, link_, table_, tic.get()), "");
  ASSERT_EQ(log_.lines().size(), 3u) << log_.All();
  EXPECT_EQ(log_.lines()[0], "!Tic record is lost!");
  EXPECT_EQ(log_.lines()[1], "!Address of link is unknown!");
  // With no directory the path in the message is the bare drawn name. WriteTic stops there instead
  // of writing into the current directory.
  EXPECT_TRUE(
      std::regex_match(log_.lines()[2], std::regex(R"(!Unable create tic file \(QZ\w{6}\.TIC\))")))
      << log_.lines()[2];
}

TEST_F(TicWriterTest, ReadingTheWrittenTicGivesTheRecordBack) {
  TicPtr original = ReadSource();
  std::string name = WriteTic(context_, link_, table_, original.get());
  ASSERT_FALSE(name.empty());
  TicReadState state;
  TicPtr back = ReadTic(setup_, support::JoinPath(outtics_, name), Verbose::kNo, &state);
  EXPECT_EQ(TextOf(back->area), TextOf(original->area));
  EXPECT_EQ(TextOf(back->area_description), TextOf(original->area_description));
  EXPECT_EQ(TextOf(back->file), TextOf(original->file));
  EXPECT_EQ(TextOf(back->description), TextOf(original->description));
  EXPECT_EQ(+back->size, +original->size);  // by value: a packed field
  EXPECT_EQ(CrcText(*back), CrcText(*original));
  EXPECT_EQ(PrintedAddress(back->origin), PrintedAddress(original->origin));
  EXPECT_EQ(PrintedAddress(back->from), "9:999/10.0");  // the sender is now this system
  EXPECT_EQ(TextOf(back->password), "SECRET");
  // One Desc and three LDesc lines were written, yet three items come back: the Desc line does not
  // add a fourth. The assertion also keeps the loop's indexes within the list.
  ASSERT_EQ(support::ListCount(back->long_description), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(static_cast<const char*>(support::ListItem(back->long_description, i)),
                 static_cast<const char*>(support::ListItem(original->long_description, i)));
  }
  // The path gains this system's entry; the seen-by list gains the fileecho's links.
  ASSERT_EQ(support::ListCount(back->path), 3);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(
        FormatPathEntry(*static_cast<const TsPathEntry*>(support::ListItem(back->path, i))),
        FormatPathEntry(*static_cast<const TsPathEntry*>(support::ListItem(original->path, i))));
  }
  // The stamp was written as "Sat Jan 15" and comes back in upper case, so this entry is compared
  // with a literal and not with the written line.
  EXPECT_EQ(FormatPathEntry(*static_cast<const TsPathEntry*>(support::ListItem(back->path, 2))),
            "9:999/10 947954543 SAT JAN 15 16:42:23 2000  ");
  ASSERT_EQ(support::ListCount(back->seen_by), 4);
  const char* seen[] = {"9:999/58.0", "9:999/60.1", "9:999/58.0", "9:999/59.0"};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(PrintedAddress(static_cast<const TsAddress*>(support::ListItem(back->seen_by, i))),
              seen[i]);
  }
}

TEST_F(TicWriterTest, ReasonLinesAreAppendedOnlyToExistingTics) {
  std::string path = dir_.Write("BAD/A.TIC", "Area x\r\n");
  EXPECT_TRUE(AppendTicLine(path, "Reason: one\ttwo"));
  EXPECT_EQ(testing::TempDir::Read(path), "Area x\r\nReason: one two\r\n");
  // A missing TIC is reported as false and must not come into being through the append.
  EXPECT_FALSE(AppendTicLine(dir_ / "BAD/NONE.TIC", "Reason: x"));
  EXPECT_FALSE(support::FileExists(dir_ / "BAD/NONE.TIC"));
}

}  // namespace
}  // namespace tessera::toss
