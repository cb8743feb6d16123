#include "support/text.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tessera::support {
namespace {

TEST(TextTest, CaseFollowsCodePage866) {
  EXPECT_EQ(Upper("abz09!"), "ABZ09!");
  EXPECT_EQ(Upper("\xA0\xAF\xE0\xEF\xF1\xB0"), "\x80\x8F\x90\x9F\xF0\xB0");
  EXPECT_EQ(Lower("ABZ\x80\x8F\x90\x9F\xF0\xB0"), "abz\xA0\xAF\xE0\xEF\xF1\xB0");
}

TEST(TextTest, Trim) {
  struct Case {
    const char* in;
    const char* both;
    const char* left;
    const char* rest;
  };
  const Case cases[] = {
      {"  abc  ", "abc", "abc  ", "abc"},
      {"abc", "abc", "abc", "abc"},
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"a ", "a", "a ", ""},
      {" a", "a", "a", ""},
      {"ab", "ab", "ab", "ab"},
      {" ab", "ab", "ab", "ab"},
      {"a b", "a b", "a b", "a b"},
      {" a ", "a", "a ", "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(c.in), c.both) << '"' << c.in << '"';
    EXPECT_EQ(TrimLeft(c.in), c.left) << '"' << c.in << '"';
    EXPECT_EQ(TrimRest(c.in), c.rest) << '"' << c.in << '"';
  }
}

TEST(TextTest, FieldsPadsAndCentre) {
  EXPECT_EQ(FieldLeft("NEW.ZIP", 12), "NEW.ZIP     ");
  EXPECT_EQ(FieldLeft("VERYLONGNAME.ZIP", 12), "VERYLONGNAME");
  EXPECT_EQ(FieldRight("1234", 8), "    1234");
  EXPECT_EQ(FieldRight("123456789", 4, '0'), "6789");
  EXPECT_EQ(FieldLeft("x", 300).size(), 255u);
  EXPECT_EQ(PadRight("ab", 5, '.'), "ab...");
  EXPECT_EQ(PadLeft("ab", 5, '0'), "000ab");
  EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
  EXPECT_EQ(PadLeft("abcdef", 3), "abcdef");
  EXPECT_EQ(Centre("ab", 5, '*'), "*ab**");
  EXPECT_EQ(Centre("ab", 6, '*'), "**ab**");
  EXPECT_EQ(Centre("abcdef", 3), "abcdef");
  EXPECT_EQ(PadRight("a", 400).size(), 255u);
}

TEST(TextTest, WordsTokenizerReturnsUpperCaseAndKeepsItsOwnPosition) {
  Words words("  fileecho  file.zip rest", ' ');
  EXPECT_EQ(words.First(), "FILEECHO");
  Words other("x,y", ',');
  EXPECT_EQ(other.First(), "X");
  EXPECT_EQ(words.Next(), "FILE.ZIP");
  EXPECT_EQ(other.Next(), "Y");
  EXPECT_EQ(words.Next(), "REST");
  EXPECT_EQ(words.Next(), "");
  EXPECT_EQ(other.Next(), "");
  EXPECT_EQ(words.First(), "FILEECHO");
  EXPECT_EQ(Words("").First(), "");
}

TEST(TextTest, NthWord) {
  EXPECT_EQ(NthWord("one two  three", 1), "one");
  EXPECT_EQ(NthWord("one two  three", 3), "three");
  EXPECT_EQ(NthWord("one two  three", 4), "");
  EXPECT_EQ(NthWord("one two", 0), "");
  EXPECT_EQ(NthWord(" a,b;;c ", 3, " ,;"), "c");
}

TEST(TextTest, Numbers) {
  EXPECT_EQ(NumberText(0, Grouping::kThousands), "0");
  EXPECT_EQ(NumberText(123, Grouping::kThousands), "123");
  EXPECT_EQ(NumberText(1234, Grouping::kThousands), "1,234");
  EXPECT_EQ(NumberText(-1234567, Grouping::kThousands), "-1,234,567");
  EXPECT_EQ(NumberText(123456, Grouping::kThousands), "123,456");
  EXPECT_EQ(NumberText(-42), "-42");
  struct Case { const char* in; int64_t out; };
  const Case cases[] = {{"42", 42},   {"  7", 7},    {"-15", -15}, {"+3", 3},  {"", -1},
                        {"abc", -1},  {"12x", -1},   {"-", -1},    {"1 ", -1}, {"0", 0},
                        {"9223372036854775807", INT64_MAX},        {"9223372036854775808", -1}};
  for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.in), c.out) << '"' << c.in << '"';
}

TEST(TextTest, HexAndRandomNames) {
  EXPECT_EQ(Hex4(0xBEEF), "BEEF");
  EXPECT_EQ(Hex4(0x1), "0001");
  EXPECT_EQ(Hex8(0xCBF43926u), "CBF43926");
  EXPECT_EQ(Hex8(0), "00000000");
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    std::string name = RandomName(8);
    ASSERT_EQ(name.size(), 8u);
    seen.insert(name.begin(), name.end());
  }
  EXPECT_EQ(seen.count('W'), 0u);
  for (char c : seen) EXPECT_NE(std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZ").find(c), std::string_view::npos);
  EXPECT_GT(seen.size(), 30u);
}

TEST(TextTest, SmallHelpers) {
  EXPECT_EQ(BeforeDot("FILE.TAR.GZ"), "FILE");
  EXPECT_EQ(BeforeDot("README"), "README");
  EXPECT_EQ(ControlToBlanks("a\tb\r\n\x1F"), "a b   ");
  EXPECT_EQ(LastPosition("a/b/c", '/'), 4u);
  EXPECT_EQ(LastPosition("abc", '/'), 0u);
  EXPECT_EQ(Cut255(std::string(300, 'x')).size(), 255u);
}

TEST(TextTest, WrapPieceBreaksAfterBlanksAndPseudoGraphics) {
  std::string text = "hello world again";
  std::size_t position = 0;
  EXPECT_EQ(WrapPiece(text, &position, 8), "hello ");
  EXPECT_EQ(position, 6u);
  EXPECT_EQ(WrapPiece(text, &position, 8), "world ");
  EXPECT_EQ(WrapPiece(text, &position, 8), "again");
  EXPECT_EQ(WrapPiece(text, &position, 8), "");

  position = 0;  // no break character: the piece stays whole
  EXPECT_EQ(WrapPiece("abcdefghij", &position, 4), "abcd");
  EXPECT_EQ(position, 4u);

  position = 0;  // a pseudo-graphic character is a break point too
  EXPECT_EQ(WrapPiece("ab\xB3" "cdefg", &position, 5), "ab\xB3");

  position = 0;  // control characters become blanks and then count as breaks
  EXPECT_EQ(WrapPiece("ab\tcdefg", &position, 5), "ab ");

  position = 0;  // the last piece is never shortened
  EXPECT_EQ(WrapPiece("short text", &position, 80), "short text");
}

}  // namespace
}  // namespace tessera::support
