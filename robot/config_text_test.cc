// config_text_test.cc -- a configuration file rewritten block by block, the rest byte for byte.
#include "robot/config_text.h"

#include <gtest/gtest.h>

namespace tessera::robot {
namespace {

// Checks that ConfigText gives back untouched text exactly and changes only the LINKS lines of the
// named blocks. Each test builds a small file in a string, calls ReplaceLinks and compares the
// whole of Contents, so a stray change anywhere shows up.
const std::vector<std::string> kNew = {"Links     2:5020/1.0 2", "Links     3"};

TEST(ConfigText, UntouchedTextStaysByteForByte) {
  // Mixes both kinds of line end, a line of 300 characters and a last line without an end, each of
  // which must survive.
  const std::string text =
      "; comment\n\nADDRESS 2:5020/1\r\nFECHOAREA ONE\tTAB\nLINKS 1:1/1\nfechoarea two\r\n"
      "LINKS 2:2/2\r\n" +
      std::string(300, 'x') + "\r\nlast line without end";
  ConfigText config(text);
  EXPECT_EQ(config.Contents(), text);
  EXPECT_TRUE(config.HasBlock("TWO"));
  EXPECT_FALSE(config.HasBlock("ONE"));  // a tab is part of the word
  EXPECT_TRUE(config.HasBlock("ONE\tTAB"));
  config.ReplaceLinks("NOWHERE", kNew);
  EXPECT_EQ(config.Contents(), text);
}

// The second LINKS line, in lower case, goes without a replacement, while the comment between the
// two stays. An empty list then leaves block TWO with no LINKS line.
TEST(ConfigText, TheFirstLinksLineTakesTheNewLinesAndTheOthersGo) {
  ConfigText config(
      "FECHOAREA ONE\r\nDESC One\r\nLINKS 1:1/1\r\n; kept\r\nlinks 1:1/2\r\nGROUP A\r\n"
      "FECHOAREA TWO\r\nLINKS 2:2/2\r\n");
  config.ReplaceLinks("ONE", kNew);
  EXPECT_EQ(config.Contents(),
            "FECHOAREA ONE\r\nDESC One\r\nLinks     2:5020/1.0 2\r\nLinks     3\r\n; kept\r\n"
            "GROUP A\r\nFECHOAREA TWO\r\nLINKS 2:2/2\r\n");
  config.ReplaceLinks("TWO", {});
  EXPECT_EQ(config.Contents(),
            "FECHOAREA ONE\r\nDESC One\r\nLinks     2:5020/1.0 2\r\nLinks     3\r\n; kept\r\n"
            "GROUP A\r\nFECHOAREA TWO\r\n");
}

// The new lines go right after GROUP, ahead of the comment and blank line that lead up to the next
// block.
TEST(ConfigText, ABlockWithoutLinksGetsThemAfterItsDefinitions) {
  ConfigText config("FECHOAREA ONE\nPATH /x\nGROUP A\n; next area\n\nFECHOAREA TWO\nGROUP B");
  config.ReplaceLinks("ONE", kNew);
  config.ReplaceLinks("TWO", {"Links     4"});
  // Each block's lines end as its FECHOAREA line does; the last line gets an end.
  EXPECT_EQ(config.Contents(),
            "FECHOAREA ONE\nPATH /x\nGROUP A\nLinks     2:5020/1.0 2\nLinks     3\n; next area\n\n"
            "FECHOAREA TWO\nGROUP B\nLinks     4\n");
}

// Names differing only in case share one entry, so one call changes both blocks.
TEST(ConfigText, EveryBlockOfTheNameIsRewritten) {
  ConfigText config("FECHOAREA SAME\r\nLINKS 1\r\nFECHOAREA same\r\nLINKS 2\r\n");
  config.ReplaceLinks("SAME", {"Links     5"});
  EXPECT_EQ(config.Contents(),
            "FECHOAREA SAME\r\nLinks     5\r\nFECHOAREA same\r\nLinks     5\r\n");
}

}  // namespace
}  // namespace tessera::robot
