// squish_base_test.cc -- Squish bases through the exports: posts read back, creation,
// kills freeing frames that later posts reuse, numbers with gaps, the lock. Every base a
// test writes is checked by the independent reader.
#include "plugins/vellum/squish_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/fs.h"
#include "plugins/vellum/squish_test_helpers.h"
#include "support/test_helpers.h"

namespace tessera::vellum {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;
using testing::KillSquish;
using testing::PostSquish;
using testing::ScanSquish;
using testing::SoundSquish;
using testing::SquishPost;
using testing::TestHandle;
using Lines = std::vector<std::string>;
using Address = squish_reader::Address;

// Expected in the header of each posted message, beside the bits of its attribute words.
constexpr uint32_t kUidValid = 0x20000;

// The bytes of a literal, null bytes in it and the last one included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the closing null, so Bytes("Hello\r") is 7 bytes long. The length is passed along
  // because a plain conversion from the literal would stop at the first null.
  return std::string(text, N);
}

// One row of the round trip: what is posted, what the independent reader must find in the files,
// and what the plug-in must give back. The members with defaults stand last so that a row can
// leave them out.
struct PostCase {
  const char* what;
  const char* type;
  SquishPost post;
  std::string attributes;  // as read back
  uint32_t bits;           // of the message header
  // Left as {} for echomail; a zone of 0 makes the test expect an empty address on reading.
  Address destination;
  // Empty means that the MSGID is the only control line.
  std::string control;  // after the MSGID, when the plug-in makes one
  std::string text;
  std::string to_name = "Sysop";
  std::string subject = "Hello";
};

// Checks each post twice, first in the stored fields through the independent reader and then
// through vellum_readmessage, so that a mistake made alike in writing and reading still shows.
TEST(SquishBaseTest, PostsAreReadBackAsTheyWereGiven) {
  const std::string kMsgid = "\x01MSGID: 2:5020/1 ";
  // The bits follow the words: PVT 0x1 and LOC 0x100 make 0x0101. In the "attribute words" row SNT
  // is dropped and LOC added, while the received message keeps PVT 0x1, RCV 0x4 and SNT 0x8, which
  // make 0x000D, and gains no LOC. In the last row 40 characters of name are cut to 35 and 80 of
  // subject to 71, and an empty body leaves a single null as text.
  const PostCase cases[] = {
      {"netmail to a point",
       "NS",
       {},
       "PVT LOC",
       0x0101 | kUidValid,
       {2, 5020, 2, 7},
       "",
       Bytes("Hello\r")},
      {"kludges in front go to the control information, INTL goes",
       "NS",
       {.body = {"\x01INTL 2:5020/2 2:5020/1",
                 "\x01"
                 "FLAGS K/S",
                 "\x01"
                 "CHRS: CP866 2",
                 "Text", "\x01Via 2:5020/1"}},
       "PVT LOC",
       0x0101 | kUidValid,
       {2, 5020, 2, 7},
       Bytes("\x01"
             "FLAGS K/S\x01"
             "CHRS: CP866 2"),
       Bytes("Text\r\x01Via 2:5020/1\r")},
      {"attribute words",
       "NS",
       {.attributes = "CRA HLD K/S FRQ SNT"},
       "CRA K/S LOC HLD FRQ",
       0x0002 | 0x0080 | 0x0100 | 0x0200 | 0x0800 | kUidValid,
       {2, 5020, 2, 7},
       "",
       Bytes("Hello\r")},
      {"a received message keeps its attributes",
       "NS",
       {.attributes = "PVT RCV SNT"},
       "PVT RCV SNT",
       0x000D | kUidValid,
       {2, 5020, 2, 7},
       "",
       Bytes("Hello\r")},
      {"echomail ends with tear and origin, without addressee",
       "ES",
       {.body = {"FILE.ZIP"}, .to_name = "All", .to_address = ""},
       "PVT LOC",
       0x0101 | kUidValid,
       {},
       "",
       Bytes("FILE.ZIP\r--- Tessera\r * Origin: Tessera (2:5020/1)\r"),
       "All"},
      {"names and subject are cut to their fields",
       "NS",
       {.subject = std::string(80, 's'), .body = {}, .to_name = std::string(40, 't')},
       "PVT LOC",
       0x0101 | kUidValid,
       {2, 5020, 2, 7},
       "",
       std::string(1, '\0'),
       std::string(35, 't'),
       std::string(71, 's')},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each row, so every post creates its base and gets UMSGID 1.
    TempDir dir;
    const std::string base = dir / "mail";
    ASSERT_EQ(PostSquish(base, c.type, c.post), 0);

    squish_reader::Base stored = SoundSquish(base);
    ASSERT_EQ(stored.chain.size(), 1u);
    const squish_reader::Message& message = stored.chain[0];
    EXPECT_EQ(message.uid, 1u);
    EXPECT_EQ(message.header_uid, 1u);
    EXPECT_EQ(message.attributes, c.bits);
    EXPECT_EQ(message.from, "Tessera");
    EXPECT_EQ(message.to, c.to_name);
    EXPECT_EQ(message.subject, c.subject);
    EXPECT_EQ(message.origin, (Address{2, 5020, 1, 0}));
    EXPECT_EQ(message.destination, c.destination);
    // Only the length is checked, as the date itself comes from the clock.
    EXPECT_EQ(message.ftsc_date.size(), 19u);
    // kMsgid stops before the serial, which differs from post to post.
    ASSERT_TRUE(message.control.starts_with(kMsgid)) << message.control;
    // Searching from position 1 skips the 0x01 that opens the MSGID, so the next one found starts
    // the following control line. Without one, only the last byte is compared: a control of 26
    // bytes with just an MSGID gives the substring from 25, the closing null.
    EXPECT_EQ(message.control.substr(message.control.find('\x01', 1) == std::string::npos
                                         ? message.control.size() - 1
                                         : message.control.find('\x01', 1)),
              c.control.empty() ? std::string(1, '\0') : c.control);
    EXPECT_EQ(message.text, c.text);

    TestHandle read(base, c.type);
    ASSERT_EQ(vellum_readmessage(read.get()), 0);
    EXPECT_EQ(testing::Value(read->number), 1);
    EXPECT_EQ(TestHandle::Text(read->from_name), "Tessera");
    EXPECT_EQ(TestHandle::Text(read->from_address), "2:5020/1.0");
    EXPECT_EQ(TestHandle::Text(read->to_name), c.to_name);
    EXPECT_EQ(TestHandle::Text(read->to_address), c.destination.zone == 0 ? "" : "2:5020/2.7");
    EXPECT_EQ(TestHandle::Text(read->subject), c.subject);
    EXPECT_EQ(TestHandle::Text(read->attributes), c.attributes);
    Lines body = read.BodyLines();
    // Stops the test here if there are no lines, since body[0] and body.begin() + 1 below need at
    // least one.
    ASSERT_FALSE(body.empty());
    EXPECT_TRUE(body[0].starts_with(kMsgid)) << body[0];
    // The lines should come back as posted, except that INTL is gone and echomail has gained its
    // tear and origin lines.
    Lines expected;
    for (const std::string& line : c.post.body)
      if (!line.starts_with("\x01INTL")) expected.push_back(line);
    if (c.type[0] == 'E') expected = {"FILE.ZIP", "--- Tessera", " * Origin: Tessera (2:5020/1)"};
    // The first line is the MSGID that the plug-in made, checked above, so the comparison starts
    // at the second.
    EXPECT_EQ(Lines(body.begin() + 1, body.end()), expected);
  }
}

// Comparing the whole control information, closing null included, also shows that no second MSGID
// is added.
TEST(SquishBaseTest, AMsgidOfTheBodyIsKept) {
  TempDir dir;
  const std::string base = dir / "mail";
  ASSERT_EQ(PostSquish(base, "NS", {.body = {"\x01MSGID: 2:5020/1 12345678", "Hi"}}), 0);
  squish_reader::Base stored = SoundSquish(base);
  ASSERT_EQ(stored.chain.size(), 1u);
  EXPECT_EQ(stored.chain[0].control, Bytes("\x01MSGID: 2:5020/1 12345678"));
}

TEST(SquishBaseTest, TheFirstPostCreatesTheBase) {
  TempDir dir;
  // The "areas" directory does not exist yet, so the post has to make it as well as the files.
  const std::string base = (std::filesystem::path(dir.path()) / "areas" / "netmail").string();
  LogCapture log;
  ASSERT_EQ(PostSquish(base, "NS", {}), 0);
  EXPECT_TRUE(log.Has("*VELLUM.DLL: Created the Squish base " + base)) << log.All();
  ASSERT_EQ(PostSquish(base, "NS", {.subject = "second"}), 0);
  // Still the one line from the first post: the second finds the base and logs nothing.
  EXPECT_EQ(log.lines().size(), 1u) << log.All();
  EXPECT_FALSE(std::filesystem::exists(base + ".sql"));  // the readers' own

  squish_reader::Base stored = SoundSquish(base);
  EXPECT_EQ(stored.messages, 2u);
  EXPECT_EQ(stored.high_message, 2u);
  EXPECT_EQ(stored.next_uid, 3u);
  EXPECT_EQ(stored.high_water, 0u);
  // Two index records of 12 bytes each.
  EXPECT_EQ(std::filesystem::file_size(base + ".sqi"), 24u);
  // The base name stands at offset 24 of the base header; the extra byte checks that it ends with
  // a null.
  EXPECT_EQ(TempDir::Read(base + ".sqd").substr(24, base.size() + 1), base + '\0');
}

TEST(SquishBaseTest, AKillFreesTheFrameAndAPostWithRoomInItReusesIt) {
  TempDir dir;
  const std::string base = dir / "mail";
  for (const char* subject : {"one", "two", "three"})
    ASSERT_EQ(PostSquish(base, "NS", {.subject = subject}), 0);
  // Offset of the second message's frame, noted before the kill because the chain no longer shows
  // it afterwards.
  const uint32_t freed = SoundSquish(base).chain[1].frame;
  KillSquish(base, "NS", 2);

  squish_reader::Base stored = SoundSquish(base);
  ASSERT_EQ(stored.chain.size(), 2u);
  EXPECT_EQ(stored.chain[1].uid, 3u);
  EXPECT_EQ(stored.free_chain, std::vector<uint32_t>{freed});
  EXPECT_EQ(stored.messages, 2u);
  // Where an appended frame must start, to be compared with the frame of the big post.
  const uint32_t end = stored.end_frame;

  // Too big for the free frame: appended, the free frame stays free.
  ASSERT_EQ(PostSquish(base, "NS", {.subject = "big", .body = {std::string(2000, 'b')}}), 0);
  stored = SoundSquish(base);
  EXPECT_EQ(stored.chain.back().frame, end);
  EXPECT_EQ(stored.free_chain, std::vector<uint32_t>{freed});

  // Fits: takes the free frame, at the end of the chain and under the next UMSGID.
  ASSERT_EQ(PostSquish(base, "NS", {.subject = "four"}), 0);
  stored = SoundSquish(base);
  ASSERT_EQ(stored.chain.size(), 4u);
  // Last in the chain although its frame lies between the first and third in the file: the links
  // give the order, not the offsets.
  EXPECT_EQ(stored.chain.back().frame, freed);
  // The big message took 4, so this one gets 5; the killed 2 is not given out again.
  EXPECT_EQ(stored.chain.back().uid, 5u);
  EXPECT_EQ(stored.chain.back().subject, "four");
  EXPECT_TRUE(stored.free_chain.empty());
  EXPECT_EQ(ScanSquish(base, "NS"), (std::vector<int32_t>{1, 3, 4, 5}));
}

// Marking a message received is a kill followed by a post of the same message, and afterwards only
// its attributes should look different.
TEST(SquishBaseTest, AMessageMarkedReceivedKeepsItsNumberPlaceAndFrame) {
  TempDir dir;
  const std::string base = dir / "mail";
  for (const char* subject : {"one", "two", "three"})
    ASSERT_EQ(PostSquish(base, "NS", {.subject = subject}), 0);
  const squish_reader::Base before = SoundSquish(base);

  // One handle does both the read and the marking, because a killed number goes back only to the
  // post that follows the kill in the same handle.
  TestHandle scan(base, "NS");
  scan->number = 2;
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  ASSERT_EQ(scan.MarkReceived(), 0);
  vellum_disposemessage(scan.get());

  const squish_reader::Base after = SoundSquish(base);
  ASSERT_EQ(after.chain.size(), 3u);
  EXPECT_EQ(after.chain[1].uid, 2u);
  // The kill leaves this as the only free frame, and the message still fits in it, so the data
  // file need not grow, as the end_frame check below confirms.
  EXPECT_EQ(after.chain[1].frame, before.chain[1].frame);
  EXPECT_EQ(after.chain[1].subject, "two");
  EXPECT_EQ(after.chain[1].attributes & 0x4, 0x4u);            // and the index hash says received
  EXPECT_EQ(after.chain[1].control, before.chain[1].control);  // the same MSGID
  EXPECT_TRUE(after.free_chain.empty());
  // Three posts used 1 to 3; writing 2 anew must not use up 4.
  EXPECT_EQ(after.next_uid, 4u);
  EXPECT_EQ(after.end_frame, before.end_frame);
}

TEST(SquishBaseTest, TheScanPassesOverTheGapsKillsLeave) {
  TempDir dir;
  const std::string base = dir / "mail";
  for (int i = 1; i <= 5; ++i)
    ASSERT_EQ(PostSquish(base, "NS", {.subject = "m" + std::to_string(i)}), 0);
  KillSquish(base, "NS", 2);
  KillSquish(base, "NS", 4);
  // Taken after the two real kills, so that the kills of missing numbers can be held against every
  // byte of the file.
  const std::string before = TempDir::Read(base + ".sqd");
  KillSquish(base, "NS", 4);  // no longer there: nothing changes
  KillSquish(base, "NS", 9);
  EXPECT_EQ(TempDir::Read(base + ".sqd"), before);
  SoundSquish(base);

  EXPECT_EQ(ScanSquish(base, "NS"), (std::vector<int32_t>{1, 3, 5}));
  TestHandle read(base, "NS");
  // Number and expected status: 0 for a message, 4 for a gap, 5 past the last. Number 6 is an end
  // and not a gap because 5 is the highest UMSGID.
  const std::pair<int32_t, int32_t> headers[] = {{1, 0}, {2, 4}, {3, 0}, {4, 4}, {5, 0}, {6, 5}};
  for (const auto& [number, status] : headers) {
    read->number = number;
    EXPECT_EQ(vellum_readheader(read.get()), status) << number;
  }
  read->number = 3;
  ASSERT_EQ(vellum_readheader(read.get()), 0);
  EXPECT_EQ(TestHandle::Text(read->subject), "m3");
  EXPECT_EQ(TestHandle::Text(read->to_address), "2:5020/2.7");
  // A header read fills the names, the subject and the addresses but leaves no body in the handle.
  EXPECT_EQ(testing::Value(read->body), nullptr);
  read->number = 4;
  // Unlike the header read, which reports the gap at 4, a message read goes on to the next message
  // and puts its number, 5, in the handle.
  ASSERT_EQ(vellum_readmessage(read.get()), 0);
  EXPECT_EQ(testing::Value(read->number), 5);
  EXPECT_EQ(TestHandle::Text(read->subject), "m5");
}

// Neither a scan nor a kill may leave an empty base behind; creating one is left to a post.
TEST(SquishBaseTest, AMissingBaseHasNoMessagesAndIsNotCreatedByAKill) {
  TempDir dir;
  const std::string base = dir / "none";
  EXPECT_TRUE(ScanSquish(base, "NS").empty());
  KillSquish(base, "NS", 1);
  EXPECT_FALSE(std::filesystem::exists(base + ".sqd"));
}

// Holds the base's lock as another program changing it would.
struct LockHolder {
  platform::File file;
  explicit LockHolder(const std::string& base) {
    EXPECT_TRUE(file.Open(base + ".sqd", platform::OpenMode::kReadWrite));
    // Must cover the same byte that SquishBase locks, the first of the data file, or the two would
    // not meet. A wait of 0 suffices as nobody else has the base open yet.
    EXPECT_TRUE(file.Lock(platform::LockKind::kExclusive, 0, 1, 0));
  }
};

TEST(SquishBaseTest, APostWaitsWhileAnotherProgramChangesTheBase) {
  TempDir dir;
  const std::string base = dir / "mail";
  ASSERT_EQ(PostSquish(base, "NS", {.subject = "one"}), 0);
  const std::string before = TempDir::Read(base + ".sqd");
  LockHolder holder(base);
  // Stands for "not finished": the test expects 0 from the post, so -1 can only be the starting
  // value.
  std::atomic<int32_t> status{-1};
  std::thread post([&] { status = PostSquish(base, "NS", {.subject = "two"}); });
  // Long enough for the post to reach the lock, yet far below the 10 seconds it waits there, so it
  // should neither have finished nor given up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(status.load(), -1);
  EXPECT_EQ(TempDir::Read(base + ".sqd"), before);
  // Closing the file lets go of the lock. It has to come before the join, which would otherwise
  // sit out the whole wait and see the post fail.
  holder.file.Close();
  post.join();
  EXPECT_EQ(status.load(), 0);
  EXPECT_EQ(SoundSquish(base).chain.size(), 2u);
}

TEST(SquishBaseTest, AReaderWaitsForAChangeToEnd) {
  TempDir dir;
  const std::string base = dir / "mail";
  ASSERT_EQ(PostSquish(base, "NS", {.subject = "one"}), 0);
  LockHolder holder(base);
  std::atomic<bool> done{false};
  // A plain vector is enough, as it is read only after the join; `done` is atomic because it is
  // read while the thread runs.
  std::vector<int32_t> numbers;
  std::thread scan([&] {
    numbers = ScanSquish(base, "NS");
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // A reader that ignored the lock would be done by now with its single message.
  EXPECT_FALSE(done.load());
  holder.file.Close();
  scan.join();
  // The scan gets the message after its wait, so a locked base is not taken for an empty one.
  EXPECT_EQ(numbers, std::vector<int32_t>{1});
  SoundSquish(base);
}

}  // namespace
}  // namespace tessera::vellum
