// hatch_options_test.cc -- hatch's options as each command line gives them, and its usage.
#include "hatch/hatch_options.h"

#include <gtest/gtest.h>

namespace tessera::hatch {
namespace {

// Runs ReadOptions over a table of command lines, then checks the description for the TIC and the
// usage line. Each OptionsCase holds one command line and the options it must give; `what` is
// printed on a mismatch, because all cases share the same comparisons.
struct OptionsCase {
  const char* what;
  std::vector<std::string> arguments;
  HatchOptions expected;
};

TEST(ReadOptionsTest, EachArgumentInTurnLetterCaseIgnoredTheLastOneWinning) {
  // Expected values stand in the field order of HatchOptions: mask, area, description,
  // force_description, move. An empty {} means that every field keeps its default.
  const std::vector<OptionsCase> cases = {
      {"all of them",
       {"-F /in/A.ZIP", "-A FIDO", "-D Text", "-FORCEDESC", "-MOVE"},
       {"/in/A.ZIP", "FIDO", "Text", true, true}},
      {"lower case options, values kept as given",
       {"-f C:\\FILES\\a.zip", "-a fido.files", "-d Some text", "-forcedesc", "-Move"},
       {"C:\\FILES\\a.zip", "fido.files", "Some text", true, true}},
      {"later ones override",
       {"-F A.ZIP", "-A ONE", "-F B.ZIP", "-A TWO", "-D x", "-D y"},
       {"B.ZIP", "TWO", "y", false, false}},
      {"-F with a value of one character is no mask", {"-F a"}, {"", "", "", false, false}},
      {"-F with two characters is", {"-F ab"}, {"ab", "", "", false, false}},
      {"option and value must be one argument", {"-F", "A.ZIP", "-A", "FIDO"}, {}},
      {"no blank after the option", {"-FA.ZIP", "-AFIDO", "-DText"}, {}},
      {"switches are whole arguments", {"-FORCEDESCX", "-MOVED", "MOVE"}, {}},
      {"-CONFIG and unknown words are left alone", {"-CONFIG /node", "TOSS", "-X y"}, {}},
      {"an empty -D", {"-D "}, {"", "", "", false, false}},
  };
  for (const OptionsCase& c : cases) {
    const HatchOptions got = ReadOptions(c.arguments);
    // Compared field by field, since HatchOptions has no comparison operator; a failure also shows
    // which field differs.
    EXPECT_EQ(got.file_mask, c.expected.file_mask) << c.what;
    EXPECT_EQ(got.area, c.expected.area) << c.what;
    EXPECT_EQ(got.description, c.expected.description) << c.what;
    EXPECT_EQ(got.force_description, c.expected.force_description) << c.what;
    EXPECT_EQ(got.move, c.expected.move) << c.what;
  }
}

TEST(TicDescriptionTest, TheDefaultForNoneAndBlanksForControlCharacters) {
  HatchOptions options;
  // Fresh options have an empty description, which selects the fixed text.
  EXPECT_EQ(TicDescription(options), "Description added by Tessera");
  options.description = "New\tnodelist\r\nArea FAKE.AREA";
  // Each control character becomes one blank: the tab gives one, CR and LF give the two before
  // "Area".
  EXPECT_EQ(TicDescription(options), "New nodelist  Area FAKE.AREA");
  options.description = "Plain text";
  EXPECT_EQ(TicDescription(options), "Plain text");
}

// The whole text is checked where hatch writes it (tests/hatch_e2e_test.cc).
TEST(UsageTest, TheUsageLineNamesTheProgramFile) {
  const std::vector<std::string> lines = UsageLines("HATCH.EXE");
  // ASSERT rather than EXPECT, because the next check reads lines[3] and must not run on a shorter
  // list.
  ASSERT_EQ(lines.size(), 15u);
  // Index 3, after an empty line, the heading and another empty line.
  EXPECT_EQ(lines[3], "  HATCH.EXE <\"-F ..\"> <\"-A ..\"> [<\"-D ..\">]  [<optional switch>]");
}

}  // namespace
}  // namespace tessera::hatch
