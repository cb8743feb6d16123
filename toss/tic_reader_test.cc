// tic_reader_test.cc -- the TIC reader: every keyword, the reader state, hostile input.
#include "toss/tic_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "support/list.h"
#include "toss/path_entry.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

using testing::Address;

// Checks ReadTic from outside: each test writes a TIC into the fixture's inbound, reads it and
// compares the record, the reader state or the log. Keyword rules sit in one table, whose cases
// name only the fields they care about; Fields turns a whole read into text by name so that they
// can be looked up. Separate tests cover what the table cannot show: state left from an earlier
// read, a file that does not open, the exact log lines and their order, and random bytes.
std::string Joined(const TsList* list, const char* separator) {
  std::string text;
  for (int32_t i = 0; i < support::ListCount(list); ++i) {
    if (i > 0) text += separator;
    text += static_cast<const char*>(support::ListItem(list, i));
  }
  return text;
}

// Joins the addresses in list order in their printed form, which shows the point even when it is
// zero: "9:999/58" appears as "9:999/58.0".
std::string SeenBy(const TsList* list) {
  std::string text;
  for (int32_t i = 0; i < support::ListCount(list); ++i) {
    if (i > 0) text += " ";
    text += PrintedAddress(static_cast<const TsAddress*>(support::ListItem(list, i)));
  }
  return text;
}

// Every field of a read, by name, as text.
std::map<std::string, std::string> Fields(const TicRecord& tic, const TicReadState& state) {
  // Lists are flattened: long description lines are joined with "|", so "a|b|c" means three items,
  // and PATH entries are only counted. An absent text and an empty one look the same here, so null
  // pointers need their own test.
  return {{"area", std::string(TextOf(tic.area))},
          {"areadesc", std::string(TextOf(tic.area_description))},
          {"origin", PrintedAddress(tic.origin)},
          {"from", PrintedAddress(tic.from)},
          {"file", std::string(TextOf(tic.file))},
          {"size", std::to_string(tic.size)},
          {"desc", std::string(TextOf(tic.description))},
          {"ldesc", Joined(tic.long_description, "|")},
          {"dest", PrintedAddress(tic.destination)},
          {"paths", std::to_string(support::ListCount(tic.path))},
          {"seenby", SeenBy(tic.seen_by)},
          {"replaces", std::string(TextOf(tic.replaces))},
          {"crc", std::string(CrcText(tic))},
          {"pw", std::string(TextOf(tic.password))},
          {"error", state.error_text},
          {"read_error", state.read_error ? "yes" : "no"},
          {"missing", state.missing_file ? "yes" : "no"}};
}

// The last two members have defaults, so a case states them only when it ignores a keyword or is a
// local hatch.
struct ReadCase {
  const char* name;
  std::string tic;
  std::map<std::string, std::string> expected;  // only the fields the case is about
  uint8_t ignores = 0;
  bool local_hatch = false;
};

class TicReaderTest : public testing::TossFixture {
 protected:
  // Uses one file name for every call and reads quietly, so the log holds just what the keyword
  // handlers wrote.
  TicPtr Read(const std::string& text, TicReadState* state) {
    std::string path = dir_.Write("IN/TEST.TIC", text);
    return ReadTic(setup_, path, Verbose::kNo, state);
  }
};

TEST_F(TicReaderTest, EveryKeywordAsItsTableSays) {
  // Three bytes, which the cases rely on: the size must come out as 3 although the TIC says 999,
  // and 352441C2 is the CRC-32 of "abc".
  Inbound("FILE.ZIP", "abc");
  // Exists on disk, so the case that names it shows that being hidden is enough to count as
  // missing.
  Inbound(".HIDDEN.ZIP", "abc");
  // 305 characters in all. The reader cuts the line at 255, and without the 5 of "Desc " the
  // description keeps 250.
  const std::string desc300 = "Desc " + std::string(300, 'x');
  // Several cases come in pairs with the same lines in another order or with other ignore bits,
  // because the result depends on both. In the last numbers, 16 ignores LDESC and 2 ignores CRC.
  const ReadCase cases[] = {
      {"area upper-cased, default description",
       "area fido.misc\r\n",
       {{"area", "FIDO.MISC"}, {"areadesc", "Description automatically added by Tessera"}}},
      {"area description from the list", "Area fido.files\r\n", {{"areadesc", "Fido files"}}},
      {"areadesc after an unlisted area is kept",
       "Area other\r\nAreadesc My Files\r\n",
       {{"areadesc", "My Files"}}},
      {"areadesc before the area is overridden",
       "Areadesc My Files\r\nArea other\r\n",
       {{"areadesc", "Description automatically added by Tessera"}}},
      {"areadesc of a listed area gives way to the list",
       "Area fido.files\r\nAreadesc My Files\r\n",
       {{"areadesc", "Fido files"}}},
      {"desc keeps its case", "Desc Some Text\r\n", {{"desc", "Some Text"}, {"ldesc", ""}}},
      {"desc text starts at the 6th character of the raw line",
       "  Desc Some Text\r\n",
       {{"desc", "c Some Text"}}},
      {"three desc lines", "Desc a\r\nDesc b\r\nDesc c\r\n", {{"desc", "a"}, {"ldesc", "a|b|c"}}},
      {"ldesc lines replace a list from desc lines",
       "Desc a\r\nDesc b\r\nDesc c\r\nLDesc x\r\nLDesc y\r\n",
       {{"desc", "a"}, {"ldesc", "x|y"}}},
      {"ldesc lines collect",
       "LDesc x\r\nLDesc y\r\nDesc a\r\n",
       {{"desc", "a"}, {"ldesc", "x|y"}}},
      {"ignores ldesc: desc lines after the first are the long description",
       "Desc a\r\nDesc b\r\n",
       {{"desc", "a"}, {"ldesc", "b"}},
       16},
      {"ignores ldesc: an ldesc line only into an empty list",
       "Desc a\r\nDesc b\r\nLDesc x\r\n",
       {{"ldesc", "b"}},
       16},
      {"ignores ldesc: a first ldesc line is kept",
       "LDesc x\r\nDesc a\r\nDesc b\r\n",
       {{"desc", "a"}, {"ldesc", "x|b"}},
       16},
      {"short crc gets leading zeros", "Crc 1a2b3c\r\n", {{"crc", "001A2B3C"}}},
      {"long crc keeps its last eight", "Crc 1234567890\r\n", {{"crc", "34567890"}}},
      {"crc computed with ignores crc",
       "File file.zip\r\nCrc 00000000\r\n",
       {{"crc", "352441C2"}},
       2},
      {"to with a name after a comma", "To 9:999/58, Ivan Petrov\r\n", {{"dest", "9:999/58.0"}}},
      {"dest and destination",
       "Dest 9:999/1\r\nDestination 9:999/2.3\r\n",
       {{"dest", "9:999/2.3"}}},
      {"a destination that is no address is ignored",
       "To 9:999/58\r\nTo nobody\r\n",
       {{"dest", "9:999/58.0"}}},
      {"seenby expands partial addresses",
       "Seenby 9:999/58 59 60.1\r\n",
       {{"seenby", "9:999/58.0 9:999/59.0 9:999/60.1"}}},
      {"a later seenby line continues from the last address",
       "Seenby 9:999/58\r\nPath 1:2/3 1 x\r\nSeenby 59 888/1\r\n",
       {{"seenby", "9:999/58.0 9:999/59.0 9:888/1.0"}}},
      {"a first partial seenby address expands against nothing",
       "Seenby 59 9:999/60\r\n",
       {{"seenby", "9:999/60.0"}}},
      {"path lines collect", "Path 9:999/58 1 x\r\nPATH 9:999/1 2 y\r\n", {{"paths", "2"}}},
      {"file, size from the file, password and replaces upper-cased",
       "File file.zip\r\nSize 999\r\nPw secret\r\nReplaces old.zip\r\n",
       {{"file", "FILE.ZIP"},
        {"size", "3"},
        {"pw", "SECRET"},
        {"replaces", "OLD.ZIP"},
        {"missing", "no"}}},
      {"a missing file",
       "File none.zip\r\n",
       {{"size", "0"},
        {"missing", "yes"},
        {"error", "Unable find file for tossing"},
        {"read_error", "no"}}},
      {"a hidden file counts as missing",
       "File .hidden.zip\r\n",
       {{"missing", "yes"}, {"size", "0"}}},
      {"a file outside the inbound is never looked at",
       "File ../in/file.zip\r\n",
       {{"missing", "yes"}, {"size", "0"}}},
      {"origin", "Origin 9:999/1\r\n", {{"origin", "9:999/1.0"}, {"read_error", "no"}}},
      {"an unusable origin",
       "Origin nowhere\r\n",
       {{"origin", ""},
        {"read_error", "yes"},
        {"error", "Unable get ORIGIN field: Origin nowhere"}}},
      {"from a link", "From 9:999/58\r\n", {{"from", "9:999/58.0"}, {"read_error", "no"}}},
      {"an unusable from",
       "From nobody\r\n",
       {{"from", ""}, {"read_error", "yes"}, {"error", "Unable get FROM fieldFrom nobody"}}},
      {"from an unknown link keeps the address",
       "From 9:999/77\r\n",
       {{"from", "9:999/77.0"},
        {"read_error", "yes"},
        {"error", "Unknown link in FROM field: 9:999/77.0"}}},
      {"a local hatch from an unknown address",
       "From 9:999/77\r\n",
       {{"from", "9:999/77.0"}, {"read_error", "no"}, {"error", ""}},
       0,
       true},
      {"the last of a single value wins, other lines are ignored",
       "Area one\r\n\r\nNonsense here\r\nSize 5\r\nArea two\r\n",
       {{"area", "TWO"}}},
      {"LF line ends",
       "Area fido.files\nDesc a b\nCrc ABCDEF01\n",
       {{"area", "FIDO.FILES"}, {"desc", "a b"}, {"crc", "ABCDEF01"}}},
      {"a tab is part of a word", "Area\tfido\r\n", {{"area", ""}}},
      {"an empty TIC",
       "",
       {{"area", ""}, {"file", ""}, {"crc", ""}, {"size", "0"}, {"missing", "no"}}},
      {"an overlong line is cut at 255", desc300, {{"desc", std::string(250, 'x')}}},
  };
  for (const ReadCase& c : cases) {
    // Set for every case, zero included, so the bits of one case do not carry over to the next.
    setup_.ignores = c.ignores;
    TicReadState state;
    state.local_hatch = c.local_hatch;
    TicPtr tic = Read(c.tic, &state);
    // Stops the test here, since the next step dereferences the record.
    ASSERT_NE(tic, nullptr) << c.name;
    std::map<std::string, std::string> got = Fields(*tic, state);
    // Only the listed fields are compared. Looking up a name that Fields does not have gives an
    // empty text, so a misspelt field with an empty expected value would still pass.
    for (const auto& [field, value] : c.expected)
      EXPECT_EQ(got[field], value) << c.name << ": " << field;
  }
}

TEST_F(TicReaderTest, TheReaderStateIsClearedButNotTheLocalHatch) {
  TicReadState state;
  state.error_text = "old";
  // All three flags start as true, so the checks below can tell a cleared flag from one the read
  // never touched. The TIC has no FROM or FILE line that could raise one again.
  state.read_error = state.missing_file = state.local_hatch = true;
  Read("Area x\r\n", &state);
  EXPECT_EQ(state.error_text, "");
  EXPECT_FALSE(state.read_error);
  EXPECT_FALSE(state.missing_file);
  EXPECT_TRUE(state.local_hatch);
}

// The read is verbose on purpose: the single expected log line shows that the early return skips
// the summary too. The null lists show that they are made only after the file opens.
TEST_F(TicReaderTest, AFileThatCannotBeOpenedGivesAnEmptyRecord) {
  TicReadState state;
  TicPtr tic = ReadTic(setup_, dir_ / "IN/NONE.TIC", Verbose::kYes, &state);
  ASSERT_NE(tic, nullptr);
  EXPECT_TRUE(tic->area == nullptr);
  EXPECT_TRUE(tic->file == nullptr);
  EXPECT_TRUE(tic->path == nullptr);
  EXPECT_TRUE(tic->seen_by == nullptr);
  EXPECT_EQ(CrcText(*tic), "");
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"!Unable open tic file"});
}

TEST_F(TicReaderTest, VerboseLogsTheErrorAndTheSummary) {
  Inbound("FILE.ZIP", "abcde");
  TicReadState state;
  // The FROM address is not among the links, while the file exists, so the unknown link stays the
  // last error and is the one repeated in the log.
  std::string path = dir_.Write(
      "IN/A.TIC",
      "Area fido.files\r\nOrigin 9:999/1\r\nFrom 9:999/77\r\nFile file.zip\r\nCrc 1a2b3c\r\n");
  ReadTic(setup_, path, Verbose::kYes, &state);
  // The link error comes twice: first while its line is read, then as the stored error ahead of
  // the summary. The size is the 5 bytes of "abcde", and the CRC has been filled up with zeros.
  const std::vector<std::string> expected = {
      "!Unknown link in FROM field: 9:999/77.0",
      "!Error reading tic: Unknown link in FROM field: 9:999/77.0",
      "*AREA  : FIDO.FILES",
      "IORIGIN: 9:999/1.0",
      "*FROM  : 9:999/77.0",
      "*FILE  : FILE.ZIP",
      "ISIZE  : 5",
      "ICRC   : 001A2B3C"};
  EXPECT_EQ(log_.lines(), expected);
}

// The missing file shows in the state but not in the log, because a quiet read does not log the
// stored error; the bad FROM is logged by its own handler.
TEST_F(TicReaderTest, QuietReadingLogsOnlyTheKeywordErrors) {
  TicReadState state;
  Read("From nobody\r\nFile none.zip\r\n", &state);
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"!Unable get FROM field: From nobody"});
  EXPECT_EQ(state.error_text, "Unable find file for tossing");  // the last error wins
}

TEST_F(TicReaderTest, BinaryGarbageNeverBreaksTheReader) {
  // The seed is fixed, and mt19937 gives the same sequence everywhere, so a failing round can be
  // repeated.
  std::mt19937 random(12);
  const std::string keywords[] = {"AREA ",   "DESC ", "LDESC ", "PATH ", "SEENBY ",   "FROM ",
                                  "ORIGIN ", "CRC ",  "FILE ",  "TO ",   "AREADESC ", ""};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    int lines = static_cast<int>(random() % 12);
    for (int l = 0; l < lines; ++l) {
      // The empty keyword gives lines that start with random bytes, for the path where no handler
      // matches.
      text += keywords[random() % std::size(keywords)];
      // Lengths run from 0 to 399, so lines fall on both sides of the 255-character cut.
      int length = static_cast<int>(random() % 400);
      // Any byte value can occur, zero and line ends included, so one line written here may be
      // read as several.
      for (int i = 0; i < length; ++i) text += static_cast<char>(random() % 256);
      text += random() % 2 ? "\r\n" : "\n";
    }
    TicReadState state;
    TicPtr tic = Read(text, &state);
    ASSERT_NE(tic, nullptr);
    // The longest line kept is 255 characters and the text of DESC starts at index 5, which leaves
    // at most 250.
    EXPECT_LE(std::string(TextOf(tic->description)).size(), 250u);
  }
}

}  // namespace
}  // namespace tessera::toss
