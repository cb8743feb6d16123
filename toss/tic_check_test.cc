// tic_check_test.cc -- every verdict of the check once, in its order, and the reason texts.
#include "toss/tic_check.h"

#include <gtest/gtest.h>

#include "toss/fileecho_names.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

using testing::Address;
using testing::CrcOf;

// Drives CheckTic through a table of TICs that differ from an accepted one in the detail under
// test, and compares both the verdict and the exact log lines. The constructor adds to the base
// configuration of PipelineFixture the links and subscriptions that the refusals need. Check looks
// the fileecho up by the TIC's area, so an unknown area reaches CheckTic as a null fileecho.
// Separate tests cover the IGNORES bits and the reason texts.
class TicCheckTest : public testing::PipelineFixture {
 protected:
  TicCheckTest() {
    // Five bytes, so a TIC with size 5 and the CRC of "hello" passes the file check.
    Inbound("FILE.ZIP", "hello");
    AddLink("9:999/77");  // a link, not subscribed
    AddLink("9:999/60");  // subscribed paused
    // Its ten-letter password is longer than the link copy keeps, which the two long password rows
    // rely on.
    TsLink* long_password = AddLink("9:999/61");
    long_password->password = support::CopyText("ABCDEFGHIJ");
    // The minus sign makes a paused subscription. 9:999/88 is subscribed but has no link record,
    // so it passes the subscription test and fails as an unknown link.
    for (const char* link : {"-9:999/60", "9:999/88", "9:999/61"}) Subscribe(fido_, link);
    TsFileecho* secure = AddFileecho("SECURE", dir_ / "SECURE", {"9:999/58"});
    // Link 9:999/58 has send level 0, so its TICs are refused in this area with [10 > 0].
    secure->flags.send_security = 10;
  }
  uint16_t Check(const TicRecord& tic, bool local_hatch) {
    return CheckTic(setup_, FileechoNames().Find(setup_, TextOf(tic.area)), tic, local_hatch);
  }
};

// One table row: the fields of the TIC to build, then the expected outcome. The CRC is a
// std::string because it is computed at run time, unlike the literals around it.
struct CheckCase {
  const char* name;
  const char* area;
  const char* from;
  const char* password;
  const char* file;
  int32_t size;
  std::string crc;
  const char* replaces;
  bool local_hatch;
  uint16_t verdict;
  const char* line;  // the one log line, empty for none
};

TEST_F(TicCheckTest, EachVerdictOnceInItsOrder) {
  const std::string good = CrcOf("hello");
  // The rows follow the order of the checks. The two "No uplink for replace!" rows are local
  // hatches on purpose: otherwise the sender check would end them with kNotLinked or kUnknownLink
  // before the replace check ran.
  const CheckCase cases[] = {
      {"accepted", "FIDO.FILES", "9:999/58", "PW58", "FILE.ZIP", 5, good, "", false, kAccepted, ""},
      {"area in any case", "fido.files", "9:999/58", "PW58", "FILE.ZIP", 5, good, "", false,
       kAccepted, ""},
      {"unknown fileecho", "NOPE", "9:999/58", "PW58", "FILE.ZIP", 5, good, "", false,
       kUnknownFileecho, "!Error: Unknown fileecho"},
      {"not subscribed", "FIDO.FILES", "9:999/77", "", "FILE.ZIP", 5, good, "", false, kNotLinked,
       "!Error: 'FROM' Link don't linked to this fileecho"},
      {"paused", "FIDO.FILES", "9:999/60", "", "FILE.ZIP", 5, good, "", false, kNotLinked,
       "!Error: 'FROM' Link don't linked to this fileecho"},
      {"no from", "FIDO.FILES", "", "", "FILE.ZIP", 5, good, "", false, kNotLinked,
       "!Error: 'FROM' Link don't linked to this fileecho"},
      {"no link record", "FIDO.FILES", "9:999/88", "", "FILE.ZIP", 5, good, "", false, kUnknownLink,
       "!Error: Unknown 'FROM' link"},
      {"wrong password", "FIDO.FILES", "9:999/58", "PW59", "FILE.ZIP", 5, good, "", false,
       kWrongPassword, "!Error: Incorrect password from 'FROM' link"},
      {"password of the link copy", "FIDO.FILES", "9:999/61", "ABCDEFGH", "FILE.ZIP", 5, good, "",
       false, kAccepted, ""},
      {"whole long password", "FIDO.FILES", "9:999/61", "ABCDEFGHIJ", "FILE.ZIP", 5, good, "",
       false, kWrongPassword, "!Error: Incorrect password from 'FROM' link"},
      {"low security", "SECURE", "9:999/58", "PW58", "FILE.ZIP", 5, good, "", false, kLowSecurity,
       "!Error: Low security from 'FROM' link [10 > 0]"},
      {"file missing", "FIDO.FILES", "9:999/58", "PW58", "GONE.ZIP", 0, good, "", false,
       kFileMissing, "!Error: File GONE.ZIP not found"},
      {"wrong size", "FIDO.FILES", "9:999/58", "PW58", "FILE.ZIP", 4, good, "", false, kWrongSize,
       "!Error: Incorrect size of file"},
      {"wrong crc", "FIDO.FILES", "9:999/58", "PW58", "FILE.ZIP", 5, "00000000", "", false,
       kWrongCrc, "!Error: Incorrect crc in 'FILE'"},
      {"replace from a link with +R", "FIDO.FILES", "9:999/58", "PW58", "FILE.ZIP", 5, good,
       "FILE.*", false, kAccepted, ""},
      {"replace without +R", "FIDO.FILES", "9:999/1", "", "FILE.ZIP", 5, good, "FILE.*", false,
       kReplaceRefused, "!Error: Uplink don't access for replace!"},
      {"replace without from", "FIDO.FILES", "", "", "FILE.ZIP", 5, good, "FILE.*", true,
       kReplaceRefused, "!Error: No uplink for replace!"},
      {"replace from no link", "FIDO.FILES", "9:999/88", "", "FILE.ZIP", 5, good, "FILE.*", true,
       kReplaceRefused, "!Error: No uplink for replace!"},
      {"a local hatch skips the sender", "FIDO.FILES", "9:999/77", "WRONG", "FILE.ZIP", 5, good, "",
       true, kAccepted, ""},
      {"a local hatch still needs its file", "FIDO.FILES", "", "", "FILE.ZIP", 5, "00000000", "",
       true, kWrongCrc, "!Error: Incorrect crc in 'FILE'"},
  };
  for (const CheckCase& c : cases) {
    // Adds the row's name to a failure message, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    TicPtr tic = testing::MakeTic(c.file, c.area, c.crc, c.from);
    tic->size = c.size;
    tic->password = ReplaceText(tic->password, c.password);
    tic->replaces = ReplaceText(tic->replaces, c.replaces);
    // The captured lines pile up over the loop; without clearing them, a row would also see the
    // error lines of the rows before it.
    support::testing::CapturedLines().clear();
    EXPECT_EQ(Check(*tic, c.local_hatch), c.verdict);
    // A row without a log line expects an empty vector, not a vector holding one empty string.
    const std::vector<std::string> expected =
        std::string(c.line).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line};
    EXPECT_EQ(log_.lines(), expected);
  }
}

TEST_F(TicCheckTest, IgnoresSizeAndCrcSkipThoseTests) {
  TicPtr tic = testing::MakeTic("FILE.ZIP", "FIDO.FILES", "00000000", "9:999/58");
  tic->password = ReplaceText(tic->password, "PW58");
  // Size and CRC are now both wrong, so acceptance below needs both ignore bits.
  tic->size = 3;
  setup_.ignores = kIgnoreSize | kIgnoreCrc;
  EXPECT_EQ(Check(*tic, false), kAccepted);
  // With the CRC bit gone, the wrong size is still passed over and the CRC fails, which shows that
  // the two bits work independently.
  setup_.ignores = kIgnoreSize;
  EXPECT_EQ(Check(*tic, false), kWrongCrc);
}

TEST_F(TicCheckTest, ReasonTexts) {
  // The CRC can stay empty because ReasonText reads only the from address and the area. The
  // address is printed with its point, so 9:999/58 appears as 9:999/58.0 in the expected texts.
  TicPtr tic = testing::MakeTic("FILE.ZIP", "FIDO.FILES", "", "9:999/58");
  const struct {
    uint16_t verdict;
    std::string text;
  } cases[] = {
      {kWrongPassword, "Bad password from 9:999/58.0" + std::string(17, ' ')},
      {kWrongCrc, "Bad crc code from 9:999/58.0" + std::string(17, ' ')},
      {kWrongSize, "Bad size code from 9:999/58.0" + std::string(16, ' ')},
      {kFileMissing, "File not found from 9:999/58.0" + std::string(15, ' ')},
      {kUnknownFileecho, "Unknown fileecho FIDO.FILES" + std::string(18, ' ')},
      {kNotLinked, "Uplink (9:999/58.0) don't have this link    "},
      {kUnknownLink, "Uplink (9:999/58.0) is unknown!              "},
      {kReplaceRefused, "Uplink (9:999/58.0) don't access for replace"},
      {kLowSecurity, "Uplink (9:999/58.0) security violation!      "},
      {kAccepted, ""},
      {kTossError, ""},
  };
  // The verdict is added to the failure message to show which case failed.
  for (const auto& c : cases) EXPECT_EQ(ReasonText(c.verdict, *tic), c.text) << c.verdict;
}

}  // namespace
}  // namespace tessera::toss
