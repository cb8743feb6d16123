// stored_message_test.cc -- the byte layout of the 190-byte stored-message header.
#include "plugins/vellum/stored_message.h"

#include <gtest/gtest.h>

#include "plugins/vellum/little_endian.h"

namespace tessera::vellum {
namespace {

StoredHeader Sample() {
  StoredHeader header;
  header.from_name = "Sysop";
  header.to_name = "Tessera";
  header.subject = "secret";
  header.date = "20 Dec 26  21:38:22";
  const uint16_t values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  uint16_t* fields[] = {&header.times_read, &header.dest_node, &header.orig_node,
                        &header.cost,       &header.orig_net,  &header.dest_net,
                        &header.dest_zone,  &header.orig_zone, &header.dest_point,
                        &header.orig_point, &header.reply_to,  &header.attribute,
                        &header.next_reply};
  for (int i = 0; i < 13; ++i) *fields[i] = values[i];
  return header;
}

TEST(StoredHeaderTest, FieldsSitAtTheirOffsets) {
  std::string bytes = EncodeStoredHeader(Sample());
  ASSERT_EQ(bytes.size(), 190u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("Sysop\0", 6));
  EXPECT_EQ(bytes.substr(36, 8), std::string("Tessera\0", 8));
  EXPECT_EQ(bytes.substr(72, 7), std::string("secret\0", 7));
  EXPECT_EQ(bytes.substr(144, 20), std::string("20 Dec 26  21:38:22\0", 20));
  // times read, dest node, orig node, cost, orig net, dest net, dest zone, orig zone,
  // dest point, orig point, reply to, attribute, next reply
  for (uint16_t i = 0; i < 13; ++i) EXPECT_EQ(Get16(bytes, 164 + 2 * i), i + 1) << i;
}

TEST(StoredHeaderTest, DecodesWhatItEncodes) {
  StoredHeader decoded;
  ASSERT_TRUE(DecodeStoredHeader(EncodeStoredHeader(Sample()) + "text", &decoded));
  EXPECT_EQ(decoded.from_name, "Sysop");
  EXPECT_EQ(decoded.to_name, "Tessera");
  EXPECT_EQ(decoded.subject, "secret");
  EXPECT_EQ(decoded.date, "20 Dec 26  21:38:22");
  EXPECT_EQ(decoded.orig_net, 5);
  EXPECT_EQ(decoded.attribute, 12);
  EXPECT_EQ(decoded.next_reply, 13);
}

TEST(StoredHeaderTest, LongTextsKeepAClosingNull) {
  StoredHeader header;
  header.from_name = std::string(50, 'f');
  header.subject = std::string(100, 's');
  std::string bytes = EncodeStoredHeader(header);
  EXPECT_EQ(bytes.substr(0, 36), std::string(35, 'f') + '\0');
  EXPECT_EQ(bytes.substr(72, 72), std::string(71, 's') + '\0');
  StoredHeader decoded;
  ASSERT_TRUE(DecodeStoredHeader(bytes, &decoded));
  EXPECT_EQ(decoded.from_name.size(), 35u);
}

TEST(StoredHeaderTest, FieldWithoutNullEndsAtItsWidth) {
  std::string bytes(190, '\0');
  bytes.replace(0, 36, std::string(36, 'x'));
  bytes.replace(36, 3, "Bob");
  StoredHeader decoded;
  ASSERT_TRUE(DecodeStoredHeader(bytes, &decoded));
  EXPECT_EQ(decoded.from_name, std::string(36, 'x'));
  EXPECT_EQ(decoded.to_name, "Bob");
}

TEST(StoredHeaderTest, ShortFileIsRefused) {
  StoredHeader decoded;
  EXPECT_FALSE(DecodeStoredHeader(std::string(189, '\0'), &decoded));
}

TEST(StoredHeaderTest, DateText) {
  platform::LocalTime time;
  time.year = 2026;
  time.month = 1;
  time.day = 5;
  time.hour = 7;
  time.minute = 8;
  time.second = 9;
  EXPECT_EQ(StoredDate(time), "05 Jan 26  07:08:09");
}

}  // namespace
}  // namespace tessera::vellum
