// attributes_test.cc -- attribute words against the stored-message and JAM bits.
#include "plugins/vellum/attributes.h"

#include <gtest/gtest.h>

namespace tessera::vellum {
namespace {

struct WordBits {
  const char* word;
  uint16_t fts;
  uint32_t jam;
};

class AttributeWordTest : public ::testing::TestWithParam<WordBits> {};

TEST_P(AttributeWordTest, MapsBothWays) {
  const WordBits& entry = GetParam();
  EXPECT_EQ(FtsBitsOf(entry.word), entry.fts);
  EXPECT_EQ(JamBitsOf(entry.word), entry.jam);
  if (entry.fts != 0) {
    EXPECT_EQ(FtsWordsOf(entry.fts), entry.word);
  }
  if (entry.jam != 0) {
    EXPECT_EQ(JamWordsOf(entry.jam), entry.word);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWord, AttributeWordTest,
    ::testing::Values(WordBits{"PVT", 0x0001, 0x4}, WordBits{"CRA", 0x0002, 0x100},
                      WordBits{"RCV", 0x0004, 0x8}, WordBits{"SNT", 0x0008, 0x10},
                      WordBits{"ATT", 0x0010, 0x2000}, WordBits{"TRS", 0x0020, 0x2},
                      WordBits{"ORP", 0x0040, 0x40000}, WordBits{"K/S", 0x0080, 0x20},
                      WordBits{"LOC", 0x0100, 0x1}, WordBits{"HLD", 0x0200, 0x80},
                      WordBits{"FRQ", 0x0800, 0x1000}, WordBits{"RRQ", 0x1000, 0x10000},
                      WordBits{"RRC", 0x2000, 0}, WordBits{"ARQ", 0x4000, 0},
                      WordBits{"URQ", 0x8000, 0}, WordBits{"A/S", 0, 0x40},
                      WordBits{"IMM", 0, 0x200}, WordBits{"DIR", 0, 0x400},
                      WordBits{"TFS", 0, 0x4000}, WordBits{"KFS", 0, 0x8000},
                      WordBits{"CFM", 0, 0x20000}, WordBits{"LOK", 0, 0x40000000}));

TEST(AttributesTest, WordsAsTheProgramWritesThem) {
  EXPECT_EQ(FtsBitsOf("PVT LOC"), 0x0101);
  EXPECT_EQ(FtsBitsOf("PVT LOC HLD"), 0x0301);
  EXPECT_EQ(FtsBitsOf(" CRA"), 0x0002);
  EXPECT_EQ(FtsBitsOf("K/S "), 0x0080);
  EXPECT_EQ(FtsBitsOf("pvt  loc  rcv"), 0x0105);
  EXPECT_EQ(FtsBitsOf("PVT XYZ"), 0x0001);
  EXPECT_EQ(FtsBitsOf(""), 0);
}

TEST(AttributesTest, BitsGiveWordsInBitOrder) {
  EXPECT_EQ(FtsWordsOf(0x0385), "PVT RCV K/S LOC HLD");
  EXPECT_EQ(FtsWordsOf(0x0400), "");             // the unused bit has no word
  EXPECT_EQ(JamWordsOf(0x01000005), "PVT LOC");  // the echomail type bit has no word
  EXPECT_EQ(JamWordsOf(0x80000000), "");
}

TEST(AttributesTest, HasWordMatchesWholeWords) {
  EXPECT_TRUE(HasWord("PVT LOC RCV", "RCV"));
  EXPECT_TRUE(HasWord("pvt rcv", "RCV"));
  EXPECT_FALSE(HasWord("PVT LOC", "RCV"));
  EXPECT_FALSE(HasWord("XRCV", "RCV"));
}

}  // namespace
}  // namespace tessera::vellum
