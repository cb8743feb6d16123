// files_bbs_dedupe_test.cc -- later entries of a file dropped with their continuation lines.
#include "toss/files_bbs_dedupe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera::toss {
namespace {

using Lines = std::vector<std::string>;

// Checks which lines count as the start of an entry and which lines go with a dropped one, with
// start column 14 nearly throughout. The indent of 14 blanks puts a word at column 15 at the
// earliest, so an indented line can only be a continuation.
const std::string kIndent(14, ' ');

TEST(EntryWord, IsTheFirstWordWhenItEndsBeforeTheStartColumn) {
  EXPECT_EQ(EntryWord("new.zip   A file", 14), "NEW.ZIP");
  EXPECT_EQ(EntryWord("  NEW.ZIP A file", 14), "NEW.ZIP");
  EXPECT_EQ(EntryWord("ABCDEFGH.ZIP A file", 14), "ABCDEFGH.ZIP");  // column 13 is just after it
  EXPECT_EQ(EntryWord("ABCDEFGHI.ZIP A file", 14), "");             // column 14 is not before 14
  // The word fills columns 15 to 21, and 22 is not before 14.
  EXPECT_EQ(EntryWord(kIndent + "NEW.ZIP continued", 14), "");
  EXPECT_EQ(EntryWord("", 14), "");
  // A start column of 0 lets no word start an entry, however short it is.
  EXPECT_EQ(EntryWord("NEW.ZIP", 0), "");
}

// Each row runs the whole pass over a small list. Once the first entry has been seen, the name
// alone starts a drop, whatever its column: in the last row the indented mention is kept before
// that entry, and the same kind of line is dropped after it.
TEST(DropLaterEntries, KeepsTheFirstEntryOfTheFileAndDropsTheLaterOnes) {
  struct Case {
    const char* what;
    Lines lines;
    Lines kept;
  } cases[] = {
      {"no entry of the file",
       {"OTHER.ZIP Other", kIndent + "more"},
       {"OTHER.ZIP Other", kIndent + "more"}},
      {"a replaced file: the new entry goes",
       {"NEW.ZIP   First", kIndent + "Second", "OTHER.ZIP Other", "NEW.ZIP   Again",
        kIndent + "and again"},
       {"NEW.ZIP   First", kIndent + "Second", "OTHER.ZIP Other"}},
      {"a dropped entry ends at the next line that starts earlier",
       {"NEW.ZIP First", "NEW.ZIP Later", kIndent + "cont", "  X.ZIP kept", kIndent + "kept too"},
       {"NEW.ZIP First", "  X.ZIP kept", kIndent + "kept too"}},
      {"a blank line ends a dropped entry",
       {"NEW.ZIP First", "NEW.ZIP Later", "", kIndent + "kept"},
       {"NEW.ZIP First", "", kIndent + "kept"}},
      {"two later entries in a row",
       {"NEW.ZIP First", "NEW.ZIP Second", "new.zip third", kIndent + "cont"},
       {"NEW.ZIP First"}},
      {"before the first entry a continuation naming the file is kept",
       {kIndent + "NEW.ZIP mentioned", "NEW.ZIP First", kIndent + "NEW.ZIP is dropped"},
       {kIndent + "NEW.ZIP mentioned", "NEW.ZIP First"}},
  };
  // The row's text is printed on a mismatch, and the remaining rows still run.
  for (const Case& c : cases) EXPECT_EQ(DropLaterEntries(c.lines, "NEW.ZIP", 14), c.kept) << c.what;
}

}  // namespace
}  // namespace tessera::toss
