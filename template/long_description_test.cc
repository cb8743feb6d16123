// long_description_test.cc -- long descriptions cut into @longdescN@ pieces.
#include "template/long_description.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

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
  // A line longer than the margin is taken whole and wraps on.
  EXPECT_EQ(LongDescriptionPieces(Item("", {"aaa bbb ccc", "d"}), 8),
            (std::vector<std::string>{"aaa bbb ", "cccd    ", "   "}));
}

TEST(LongDescriptionTest, TheCountOfPiecesIsTheJoinedLengthInMargins) {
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
