// msgid_serials_test.cc -- serials of runs that follow each other at once, of a killed run,
// and from missing, empty, garbled or unwritable serial files.
#include "plugins/vellum/msgid_serials.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_helpers.h"
#include "support/text.h"

namespace tessera::vellum {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;

// The "lower case" row further down spells this same value; change both together, or a file ahead
// of the clock would decide the first serial there.
constexpr uint32_t kClock = 0x6A3F0000;

// The serial MSGID.DAT holds.
uint32_t Kept(const std::string& file) {
  return static_cast<uint32_t>(std::stoul(TempDir::Read(file), nullptr, 16));
}

TEST(MsgidSerialsTest, ThreeRunsOfTwentyInTheSameSecondNeverRepeat) {
  TempDir home;
  std::set<uint32_t> seen;
  uint32_t previous_last = 0;
  for (int run = 0; run < 3; ++run) {
    // Each run is a new object that knows the one before only through the file. Run 0 gives kClock
    // to kClock + 19 and leaves kClock + 64 there, so run 1 starts at that value although its
    // clock is only one ahead.
    MsgidSerials serials(SerialFileOf(home.path()));
    for (int post = 0; post < 20; ++post) {
      uint32_t serial = serials.Next(kClock + static_cast<uint32_t>(run));
      EXPECT_TRUE(seen.insert(serial).second) << "run " << run << " repeats " << serial;
      if (run > 0 && post == 0) {
        EXPECT_GT(serial, previous_last);
      }
      previous_last = serial;
    }
  }
  EXPECT_EQ(seen.size(), 60u);
}

// What a killed run leaves is the file as it stood after its last serial.
TEST(MsgidSerialsTest, TheFileIsAboveEverySerialGivenAtEveryMoment) {
  TempDir home;
  const std::string file = SerialFileOf(home.path());
  MsgidSerials serials(file);
  // 197 posts use up three blocks of 64 and five serials of a fourth, hence the limit kClock + 256
  // below. The next object starts there, and the 59 serials left in the block are never given.
  for (uint32_t post = 0; post < 3 * kSerialBlock + 5; ++post) {
    uint32_t serial = serials.Next(kClock);
    ASSERT_GT(Kept(file), serial) << "post " << post;
  }
  EXPECT_EQ(Kept(file), kClock + 4 * kSerialBlock);  // written once per block
  EXPECT_EQ(MsgidSerials(file).Next(kClock), kClock + 4 * kSerialBlock);
}

TEST(MsgidSerialsTest, TheClockWinsWhenItIsAheadAndSerialsNeverGoBack) {
  TempDir home;
  const std::string file = home.Write("MSGID.DAT", "00001000\r\n");
  MsgidSerials serials(file);
  EXPECT_EQ(serials.Next(0x00000FFF), 0x00001000u);
  // The first call reserved up to 0x1040. The clock lies past that, so a new block starts at the
  // clock instead of running through the serials between.
  EXPECT_EQ(serials.Next(0x00005000), 0x00005000u);  // beyond the block: a new one
  EXPECT_EQ(Kept(file), 0x00005000u + kSerialBlock);
  EXPECT_EQ(serials.Next(0x00000010), 0x00005001u);  // the clock went back
}

TEST(MsgidSerialsTest, SerialsWrapAroundTheirCircle) {
  struct Case {
    const char* kept;
    uint32_t clock;
    uint32_t first;
  } cases[] = {
      {"FFFFFFF0", 0x00000005, 0x00000005},  // the clock has wrapped past the file
      {"00000010", 0xFFFFFFF0, 0x00000010},  // the file has wrapped past the clock
      {"FFFFFFFF", 0xFFFFFFFE, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    TempDir home;
    const std::string file = home.Write("MSGID.DAT", c.kept);
    MsgidSerials serials(file);
    EXPECT_EQ(serials.Next(c.clock), c.first) << c.kept;
    // In the last row this is 0xFFFFFFFF + 1, which wraps to 0. The block's limit has wrapped too,
    // to 0x3F, so 0 still counts as inside the block and nothing is written again.
    EXPECT_EQ(serials.Next(c.clock), c.first + 1) << c.kept;
    EXPECT_EQ(Kept(file), c.first + kSerialBlock) << c.kept;
  }
}

TEST(MsgidSerialsTest, AFileWithoutASerialStartsFromTheClockAndIsWrittenAnew) {
  struct Case {
    const char* name;
    const char* contents;  // null: no file
    bool logged;
  } cases[] = {
      {"missing", nullptr, false},     {"empty", "", true},
      {"line end only", "\r\n", true}, {"words", "garbage!", true},
      {"short", "12345", true},        {"long", "1234567890", true},
      {"not hex", "0000001G", true},   {"lower case", " 6a3f0000 \n", false},
  };
  for (const Case& c : cases) {
    TempDir home;
    const std::string file = SerialFileOf(home.path());
    if (c.contents != nullptr) home.Write("MSGID.DAT", c.contents);
    LogCapture log;
    MsgidSerials serials(file);
    EXPECT_EQ(serials.Next(kClock), kClock) << c.name;
    // Whatever the file held, the first serial replaces it with the end of the new block.
    EXPECT_EQ(TempDir::Read(file), support::Hex8(kClock + kSerialBlock) + "\r\n") << c.name;
    EXPECT_EQ(
        log.Has("!VELLUM.DLL: " + file + " holds no MSGID serial; serials go on from the clock"),
        c.logged)
        << c.name << "\n"
        << log.All();
  }
}

TEST(MsgidSerialsTest, AnUnwritableFileIsLoggedOnceAndSerialsStillDiffer) {
  TempDir home;
  // The folder does not exist, so each write fails. A missing file is not logged when read, which
  // leaves the failed write as the only source of log lines.
  const std::string file = SerialFileOf(home / "missing-folder");
  LogCapture log;
  MsgidSerials serials(file);
  std::set<uint32_t> seen;
  // Three blocks mean three attempts to write, of which only the first may be logged.
  for (uint32_t post = 0; post < 3 * kSerialBlock; ++post) seen.insert(serials.Next(kClock));
  EXPECT_EQ(seen.size(), 3 * kSerialBlock);
  ASSERT_EQ(log.lines().size(), 1u) << log.All();
  EXPECT_TRUE(log.lines()[0].starts_with("!VELLUM.DLL: Cannot write " + file + ": "))
      << log.lines()[0];
}

TEST(MsgidSerialsTest, WithoutAFileSerialsFollowTheClockAndThisRun) {
  MsgidSerials serials;
  EXPECT_EQ(serials.Next(kClock), kClock);
  EXPECT_EQ(serials.Next(kClock), kClock + 1);
  EXPECT_EQ(serials.Next(kClock + 100), kClock + 100);
  // Drops the reservation but not the last serial, kClock + 100, so the older clock below cannot
  // bring a serial back.
  serials.UseFile({});
  EXPECT_EQ(serials.Next(kClock), kClock + 101);
}

TEST(MsgidSerialsTest, AFileTakenInMidRunStillCountsTheSerialsGiven) {
  TempDir home;
  const std::string file = home.Write("MSGID.DAT", "00000100");
  MsgidSerials serials;
  EXPECT_EQ(serials.Next(0x200), 0x200u);
  serials.UseFile(file);
  // Three candidates meet here: the clock 0x10, the file's 0x100 and 0x201, one more than the last
  // serial. The latest wins, and the new file is then moved past it.
  EXPECT_EQ(serials.Next(0x10), 0x201u);
  EXPECT_EQ(Kept(file), 0x201u + kSerialBlock);
}

}  // namespace
}  // namespace tessera::vellum
