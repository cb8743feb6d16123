// path_entry_test.cc -- PATH lines taken apart and written back.
#include "toss/path_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "toss/tic_record.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

struct PathCase {
  const char* line;
  const char* address;  // printed as TIC lines print it
  const char* time;
  const char* date;
  const char* utc;
  const char* rest;
  const char* written;  // FormatPathEntry
};

TEST(PathEntryTest, LinesTakenApartAndWrittenBack) {
  // The short lines show the blanks of absent parts: "Path 9:999/58 12345" has no date, UTC or
  // rest, so three blanks follow 12345. "Path nowhere 1 x" has no valid address, so its written
  // text starts with the blank that precedes the time.
  const PathCase cases[] = {
      {"PATH 9:999/58 946684800 Sat Jan 01 00:00:00 2000 UTC+0300", "9:999/58", "946684800",
       "SAT JAN 01 00:00:00 2000", "UTC+0300", "",
       "9:999/58 946684800 SAT JAN 01 00:00:00 2000 UTC+0300 "},
      {"Path 9:999/58 946684800 Sat Jan 01 00:00:00 2000", "9:999/58", "946684800",
       "SAT JAN 01 00:00:00 2000", "", "", "9:999/58 946684800 SAT JAN 01 00:00:00 2000  "},
      {"Path 2:5020/1.3 123 Sat Jan 01 00:00:00 2000 Tessera/W32  v1.00", "2:5020/1.3", "123",
       "SAT JAN 01 00:00:00 2000", "", "TESSERA/W32  v1.00",
       "2:5020/1.3 123 SAT JAN 01 00:00:00 2000  TESSERA/W32  v1.00"},
      {"Path 9:999/58 12345", "9:999/58", "12345", "", "", "", "9:999/58 12345   "},
      {"Path nowhere 1 x", "", "1", "X", "", "", " 1 X  "},
  };
  for (const PathCase& c : cases) {
    // The record comes from calloc and owns its texts, so it needs DisposePathEntry as deleter; a
    // plain delete would not match the allocation.
    std::unique_ptr<TsPathEntry, void (*)(void*)> entry(ParsePathEntry(c.line), DisposePathEntry);
    EXPECT_EQ(PrintTicAddress(entry->address), c.address) << c.line;
    EXPECT_EQ(TextOf(entry->time), c.time) << c.line;
    EXPECT_EQ(TextOf(entry->date), c.date) << c.line;
    EXPECT_EQ(TextOf(entry->utc), c.utc) << c.line;
    EXPECT_EQ(TextOf(entry->rest), c.rest) << c.line;
    EXPECT_EQ(FormatPathEntry(*entry), c.written) << c.line;
  }
}

TEST(PathEntryTest, AnAddressThatDoesNotParseIsAllZero) {
  // "9:999" has no node part, so it does not parse as an address.
  std::unique_ptr<TsPathEntry, void (*)(void*)> entry(ParsePathEntry("PATH 9:999 1"),
                                                      DisposePathEntry);
  TsStoredAddress zero{};
  EXPECT_EQ(std::memcmp(&entry->address, &zero, sizeof zero), 0);
}

TEST(PathEntryTest, PointsArePrintedOnlyWhenNotZero) {
  EXPECT_EQ(PrintTicAddress(testing::Address("9:999/58")), "9:999/58");
  EXPECT_EQ(PrintTicAddress(testing::Address("9:999/58.4")), "9:999/58.4");
  EXPECT_EQ(PrintTicAddress(TsStoredAddress{}), "");
}

}  // namespace
}  // namespace tessera::toss
