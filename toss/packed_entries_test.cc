// packed_entries_test.cc -- entries come back as they went in, whatever their bytes.
#include "toss/packed_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera::toss {
namespace {

// Checks that packed entries survive being stored together: three entries are added over and over,
// their handles are kept, and only after the last Add is each one read back and compared field by
// field. One round packs to 60 + 23 + 858 = 941 bytes, so 200 rounds take 188200 bytes, which need
// three blocks of 65536. Early handles must therefore stay valid while later blocks are added.
TEST(PackedEntriesTest, EveryEntryComesBackWhole) {
  const DupeEntry cases[] = {
      {"FILE.ZIP", "AREA", "1A2B3C4D", "2:5020/1.0", "", "01 Jan 00:00:00", "69496BA3"},
      {"", "", std::string(8, '\0'), "", "", "", std::string("12\0\0", 4) + "ABCD"},
      {std::string(255, 'N'), std::string(48, 'A'), "00000000", std::string(255, 'S'),
       std::string(255, 'R'), std::string(22, 'D'), "FFFFFFFF"},
  };
  PackedEntries packed;
  std::vector<uint32_t> handles;
  // Enough of them to fill several blocks.
  for (int round = 0; round < 200; ++round) {
    for (const DupeEntry& entry : cases) handles.push_back(packed.Add(entry));
  }
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const DupeEntry& expected = cases[i % std::size(cases)];
    const DupeEntry got = packed.Get(handles[i]);
    EXPECT_EQ(got.file_name, expected.file_name) << i;
    EXPECT_EQ(got.area, expected.area) << i;
    EXPECT_EQ(got.crc, expected.crc) << i;
    EXPECT_EQ(got.sender, expected.sender) << i;
    EXPECT_EQ(got.reserved, expected.reserved) << i;
    EXPECT_EQ(got.date, expected.date) << i;
    EXPECT_EQ(got.check_value, expected.check_value) << i;
  }
}

}  // namespace
}  // namespace tessera::toss
