// replace_test.cc -- name replacement: letter case, rescanning and the 255-character cut.
#include "template/replace.h"

#include <string>

#include <gtest/gtest.h>

namespace tessera::templates {
namespace {

struct ReplaceCase {
  const char* line;
  const char* name;
  const char* value;
  const char* expected;
  bool replaced;
};

class ReplaceNameTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceNameTest, ReplacesEveryOccurrence) {
  const ReplaceCase& c = GetParam();
  FoldedLine line(c.line);
  EXPECT_EQ(line.ReplaceName(c.name, c.value), c.replaced);
  EXPECT_EQ(line.text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceNameTest,
    ::testing::Values(
        ReplaceCase{"Area @area@ and @AREA@", "@AREA@", "X", "Area X and X", true},
        ReplaceCase{"@aRea@", "@AREA@", "@area@", "@area@", true},  // not rescanned
        ReplaceCase{"a@x@@x@b", "@X@", "", "ab", true},
        ReplaceCase{"no name", "@X@", "v", "no name", false},
        ReplaceCase{"@x@", "", "v", "@x@", false},
        // Cyrillic letters compare in code page 866 upper case (0xA0 is the lower form of 0x80).
        ReplaceCase{"\xA0", "\x80", "b", "b", true}));

TEST(FoldedLineTest, CutsTheLineAt255AndStops) {
  FoldedLine line("@x@ @x@");
  EXPECT_TRUE(line.ReplaceName("@X@", std::string(250, 'v')));
  EXPECT_EQ(line.text(), std::string(250, 'v') + " " + std::string(4, 'v'));
  EXPECT_FALSE(line.ReplaceName("@X@", "w"));
}

TEST(FoldedLineTest, LaterNamesFindWhatEarlierValuesInserted) {
  FoldedLine line("@a@@b@");
  EXPECT_TRUE(line.ReplaceName("@A@", "@b@x"));
  EXPECT_TRUE(line.ReplaceName("@B@", "y"));
  EXPECT_EQ(line.text(), "yxy");
}

}  // namespace
}  // namespace tessera::templates
