#include "support/crc32.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/test_helpers.h"
#include "support/text.h"

namespace tessera::support {
namespace {

// Bit by bit, straight from the definition: the reference for the fast paths.
uint32_t ReferenceCrc(std::string_view text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

TEST(Crc32Test, KnownValues) {
  EXPECT_EQ(Hex8(TextCrc32("123456789")), "CBF43926");
  EXPECT_EQ(TextCrc32(""), 0u);
  EXPECT_EQ(TextCrc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32Test, EveryLengthAndOffsetAgreesWithTheDefinition) {
  std::mt19937 random(12345);
  std::string data(5000, '\0');
  for (char& c : data) c = static_cast<char>(random());
  for (std::size_t length = 0; length <= 300; ++length) {
    for (std::size_t offset = 0; offset < 3; ++offset) {
      std::string_view piece(data.data() + offset, length);
      ASSERT_EQ(TextCrc32(piece), ReferenceCrc(piece)) << length << "+" << offset;
    }
  }
  EXPECT_EQ(TextCrc32(data), ReferenceCrc(data));
  // Fed in blocks, the result is the same as in one go.
  uint32_t crc = 0;
  for (std::size_t at = 0; at < data.size(); at += 777) {
    crc = Crc32Update(crc, data.data() + at, std::min<std::size_t>(777, data.size() - at));
  }
  EXPECT_EQ(crc, ReferenceCrc(data));
}

TEST(Crc32Test, Files) {
  testing::TempDir dir;
  EXPECT_EQ(Hex8(FileCrc32(dir.Write("EMPTY", ""))), "00000000");
  EXPECT_EQ(Hex8(FileCrc32(dir.Write("DIGITS", "123456789"))), "CBF43926");
  EXPECT_EQ(Hex8(FileCrc32(dir / "MISSING")), "FFFFFFFF");
  EXPECT_EQ(Hex8(FileCrc32(dir.path())), "FFFFFFFF");  // a directory cannot be read
  std::string big(200000, 'x');
  for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  EXPECT_EQ(FileCrc32(dir.Write("BIG", big)), ReferenceCrc(big));
}

}  // namespace
}  // namespace tessera::support
