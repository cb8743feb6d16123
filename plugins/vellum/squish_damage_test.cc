// squish_damage_test.cc -- hostile and damaged Squish bases, one of each kind: read as far
// as they are sound, logged once, never written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "plugins/vellum/squish_test_helpers.h"
#include "support/test_helpers.h"

namespace tessera::vellum {
namespace {

using support::testing::TempDir;
using testing::PostSquish;
using testing::ScanSquish;

// Offsets in the base header and in a frame header.
constexpr std::size_t kHeaderLength = 0, kNextFrame = 4, kFrameLength = 12;
// One index record takes twelve bytes and begins with the frame offset, so this value is both
// where the second record's offset lies and the unit for cutting the index short.
constexpr std::size_t kIndexRecord = 12;

// Overwrites four bytes in place, in the machine's own byte order, and writes the whole file back
// at the same length. A failed bound check leaves only this helper, with the file unchanged.
void Patch32(const std::string& file, std::size_t offset, uint32_t value) {
  std::string bytes = TempDir::Read(file);
  ASSERT_LE(offset + 4, bytes.size());
  // Copied bytewise because `offset` need not be aligned for a uint32_t.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  // The temporary stream is closed at the end of this statement, so the next reader sees the new
  // bytes.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One way to break a base and what a scan must still give. A null `logged` means that reading need
// not notice the damage.
struct Damage {
  const char* what;
  // Damages the sound base `base` of messages 1, 2 and 3 (and a free frame left by a
  // killed message 4) whose frames are at `frames`.
  std::function<void(const std::string& base, const std::vector<uint32_t>& frames)> make;
  std::vector<int32_t> readable;
  const char* logged;  // what the log line says is wrong
};

// Each case builds a fresh base, breaks it, scans it twice, then tries a post and a kill, both of
// which must leave the files byte for byte as they were.
TEST(SquishDamageTest, ADamagedBaseIsReadAsFarAsItIsSoundAndNeverWritten) {
  const Damage cases[] = {
      {"a frame link out of range",
       [](const std::string& base, const std::vector<uint32_t>& frames) {
         // The link leads far beyond the file, yet all three messages stay readable because the
         // index still gives their offsets.
         Patch32(base + ".sqd", frames[0] + kNextFrame, 0x7FFFFF00);
       },
       {1, 2, 3},
       "the chain and the index disagree at "},
      {"a loop in the chain",
       [](const std::string& base, const std::vector<uint32_t>& frames) {
         Patch32(base + ".sqd", frames[2] + kNextFrame, frames[0]);
       },
       {1, 2, 3},
       "the chain and the index disagree at "},
      {"a loop in the free chain",
       [](const std::string& base, const std::vector<uint32_t>& frames) {
         // The free frame links to itself. Only a change has to walk the free chain, so the scan
         // is not required to log this, while the later post and kill must.
         Patch32(base + ".sqd", frames[3] + kNextFrame, frames[3]);
       },
       {1, 2, 3},
       nullptr},
      {"an index record pointing into a frame",
       [](const std::string& base, const std::vector<uint32_t>& frames) {
         // The offset still lies inside the data file, so the range check on index records lets it
         // through; it fails only when the frame is read, and costs message 2 alone.
         Patch32(base + ".sqi", kIndexRecord, frames[1] + 40);
       },
       {1, 3},
       "the chain and the index disagree at "},
      {"an index shorter than the header's count",
       [](const std::string& base, const std::vector<uint32_t>&) {
         // Cutting at 24 bytes leaves two whole records, so it is the count that disagrees with
         // the header and not the index length.
         std::filesystem::resize_file(base + ".sqi", 2 * kIndexRecord);
       },
       {1, 2},
       "the index has 2 messages, the base header 3"},
      {"an index without its data file",
       [](const std::string& base, const std::vector<uint32_t>&) {
         std::filesystem::remove(base + ".sqd");
       },
       {},
       "an index but no data"},
      {"a frame running past the end of the file",
       [](const std::string& base, const std::vector<uint32_t>& frames) {
         Patch32(base + ".sqd", frames[1] + kFrameLength, 0x10000000);
       },
       {1, 3},
       "a frame running past the end of the data at "},
      {"a base header of another size",
       [](const std::string& base, const std::vector<uint32_t>&) {
         Patch32(base + ".sqd", kHeaderLength, 0);
       },
       {},
       "a base header of 0 bytes"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string base = dir / "mail";
    for (const char* subject : {"one", "two", "three", "four"})
      ASSERT_EQ(PostSquish(base, "NS", {.subject = subject}), 0);
    std::vector<uint32_t> frames;
    // Offsets are collected while all four messages are in the chain, so frames[3] is the frame
    // that the kill below turns into the free one.
    for (const auto& message : testing::SoundSquish(base).chain) frames.push_back(message.frame);
    testing::KillSquish(base, "NS", 4);
    c.make(base, frames);
    // Taken after the damage, so the comparisons below prove that the damaged bytes themselves
    // were left alone.
    const std::string data = TempDir::Read(base + ".sqd"), index = TempDir::Read(base + ".sqi");

    support::testing::LogCapture log;
    EXPECT_EQ(ScanSquish(base, "NS"), c.readable);
    EXPECT_EQ(ScanSquish(base, "NS"), c.readable);
    const std::string damaged = "!VELLUM.DLL: Damaged Squish base " + base + ": ";
    if (c.logged != nullptr) {
      ASSERT_EQ(log.lines().size(), 1u) << log.All();  // once, not on every call
      EXPECT_TRUE(log.lines()[0].starts_with(damaged + c.logged)) << log.All();
    }

    // A sound base gave 0 above; here the post must be refused with 5.
    EXPECT_EQ(PostSquish(base, "NS", {.subject = "five"}), 5);
    testing::KillSquish(base, "NS", 1);
    EXPECT_TRUE(log.lines().back().starts_with(damaged)) << log.All();
    EXPECT_TRUE(log.lines().back().ends_with("; it is not written")) << log.All();
    EXPECT_EQ(TempDir::Read(base + ".sqd"), data);
    EXPECT_EQ(TempDir::Read(base + ".sqi"), index);
    // In the case whose data file was removed, the refused post must not have created it again.
    EXPECT_EQ(std::filesystem::exists(base + ".sqd"), !data.empty());
  }
}

// Inside the loop nothing is asserted about what a scan finds; it only has to return. The last
// check shows that the restored base still reads in full.
TEST(SquishDamageTest, EveryWordOfTheFramesGarbledInTurnIsReadWithoutHarm) {
  TempDir dir;
  const std::string base = dir / "mail";
  // Each body has a kludge and a text line, so the frames hold both a control part and a text.
  for (const char* subject : {"one", "two", "three"})
    ASSERT_EQ(PostSquish(base, "NS", {.subject = subject, .body = {"\x01PID: x", "Hi"}}), 0);
  testing::SoundSquish(base);
  const std::string sound = TempDir::Read(base + ".sqd");
  // Every fourth byte after the header set to all ones, a word at a time: lengths, links
  // and counts that point anywhere.
  for (std::size_t at = 256; at + 4 <= sound.size(); at += 4) {
    Patch32(base + ".sqd", at, 0xFFFFFFFF);
    ScanSquish(base, "NS");
    // Restored after each scan so that one word at a time is wrong and damage does not add up.
    std::ofstream(base + ".sqd", std::ios::binary | std::ios::trunc) << sound;
  }
  EXPECT_EQ(ScanSquish(base, "NS"), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace tessera::vellum
