// long_description_test.cc -- long descriptions cut into @longdescN@ pieces.
#include "template/long_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera::templates {
namespace {

ReportItem Item(std::string file_desc, std::vector<std::string> long_desc = {}) {
  ReportItem item;
  item.file_desc = std::move(file_desc);
  item.long_desc = std::move(long_desc);
  return item;
}

TEST(LongDescriptionTest, ADescriptionThatFitsTheMarginHasNoPieces) {
  EXPECT_TRUE(LongDescriptionPieces(Item("0123456789"), 10).empty());
  EXPECT_TRUE(LongDescriptionPieces(Item(""), 10).empty());
}

TEST(LongDescriptionTest, ALongerDescriptionIsWrappedAtBlanks) {
  EXPECT_EQ(LongDescriptionPieces(Item("first line second"), 11),
            (std::vector<std::string>{"first line ", "second"}));
  // Control characters become blanks and so become break points.
  EXPECT_EQ(LongDescriptionPieces(Item("abcd\tefghij"), 10),
            (std::vector<std::string>{"abcd ", "efghij"}));
}

TEST(LongDescriptionTest, EveryLongDescriptionLineFillsOneMargin) {
  EXPECT_EQ(LongDescriptionPieces(Item("short", {"one", "two two", "three"}), 8),
            (std::vector<std::string>{"one     ", "two two ", "three   "}));
  // A line longer than the margin is taken whole, a blank keeps its last word apart from
  // the next line, and it wraps on.
  EXPECT_EQ(LongDescriptionPieces(Item("", {"aaa bbb ccc", "d"}), 8),
            (std::vector<std::string>{"aaa bbb ", "ccc d   ", "    "}));
}

using Pieces = std::vector<std::string>;

// FILE_ID.DIZ lines as archives carry them: at most 45 columns, the default margin.
TEST(LongDescriptionTest, EveryWordOfA45ColumnDizIsPlaced) {
  const std::vector<std::string> diz = {
      "ACME FileView v2.31 - text, hex, image viewer",  // 45
      "with search, print and mouse support for DOS",   // 44
      "and Windows 3.11/95/NT. Also runs on OS/2 !!"    // 44
  };
  // A line that fills the margin ends its piece; its last word is not carried into the next
  // line, where it would run into that line's first word.
  EXPECT_EQ(LongDescriptionPieces(Item("", diz), 45), (Pieces{diz[0], diz[1] + " ", diz[2] + " "}));
  // A line longer than the margin is taken whole, with a blank after it, and wrapped: the
  // pieces go on until the last word is placed, past the count of margins in the text.
  const std::vector<std::string> wide = {
      "ACME FileView v2.31 - a text, hex and image viewer",  // 50
      "with search, print and mouse support for DOS",
      "and Windows 3.11/95/NT. Also runs on OS/2 !!"};
  EXPECT_EQ(LongDescriptionPieces(Item("", wide), 45),
            (Pieces{"ACME FileView v2.31 - a text, hex and image ",
                    "viewer with search, print and mouse support ",
                    "for DOS and Windows 3.11/95/NT. Also runs on ", "OS/2 !! "}));
}

TEST(LongDescriptionTest, EveryWordOfALongDescriptionIsPlaced) {
  const std::string desc =  // 90 characters
      "ACME FileView v2.31 - text, hex and image viewer with search, print and mouse support. DOS";
  ASSERT_EQ(desc.size(), 90u);
  EXPECT_EQ(LongDescriptionPieces(Item(desc), 45),
            (Pieces{"ACME FileView v2.31 - text, hex and image ",
                    "viewer with search, print and mouse support. ", "DOS"}));
}

TEST(LongDescriptionTest, NothingIsCutAt255) {
  // Six lines of 45 make 270 characters: six pieces, nothing cut at 255.
  const std::vector<std::string> lines(6, std::string(44, 'x') + ".");
  const auto pieces = LongDescriptionPieces(Item("", lines), 45);
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces.back(), lines.back());
}

TEST(LongDescriptionTest, MarginsOutsideTheRangeAreBroughtIntoIt) {
  EXPECT_EQ(LongDescriptionPieces(Item("ab"), 0), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace tessera::templates
