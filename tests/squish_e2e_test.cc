// squish_e2e_test.cc -- programs posting to, killing in and reading one Squish base at the
// same time, through VELLUM.DLL in processes of their own (vellum_host): the lock keeps
// every change whole, so every reader meets whole messages and the base stays sound.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/process.h"
#include "plugins/vellum/testing/squish_reader.h"
#include "tests/test_node.h"

namespace tessera::tests {
namespace {

namespace squish_reader = vellum::squish_reader;

constexpr int kWriters = 3, kPostsEach = 30, kKilled = 20;

std::string Host() { return "'" + platform::GetEnvironment("TESSERA_BIN_DIR") + "/vellum_host'"; }

TEST(SquishE2eTest, ProgramsChangingABaseAtOnceLeaveItSoundAndReadersSeeWholeMessages) {
  TestNode node;
  node.WriteFile("body.txt", "Reply line\nSecond line\n");
  const std::string base = node.Path("area");
  const std::string post = Host() + " post '" + base +
                           "' NS Tessera 2:5020/1 Sysop 2:5020/2 Reply 'PVT LOC' '" +
                           node.Path("body.txt") + "' ";
  ASSERT_EQ(platform::RunCommand(post + "1 >/dev/null"), 0);  // the base exists from here on

  std::string commands;
  for (int i = 0; i < kWriters; ++i)
    commands +=
        post + std::to_string(kPostsEach) + " >'" + node.Path("post" + std::to_string(i)) + "' & ";
  commands += "for n in $(seq 2 " + std::to_string(kKilled + 1) + "); do " + Host() + " kill '" +
              base + "' NS $n; done & ";
  for (int i = 0; i < 3; ++i)
    commands +=
        Host() + " read '" + base + "' NS 2 >'" + node.Path("read" + std::to_string(i)) + "' & ";
  ASSERT_EQ(platform::RunCommand("(" + commands + "wait)"), 0);

  for (int i = 0; i < kWriters; ++i) {
    std::istringstream lines(node.ReadFile("post" + std::to_string(i)));
    int posted = 0;
    for (std::string line; std::getline(lines, line);) posted += line == "posted 0" ? 1 : 0;
    EXPECT_EQ(posted, kPostsEach) << node.ReadFile("post" + std::to_string(i));
  }
  // Each message a reader met is whole: its subject, then its MSGID and both text lines.
  for (int i = 0; i < 3; ++i) {
    std::istringstream lines(node.ReadFile("read" + std::to_string(i)));
    int messages = 0;
    std::string expected[] = {"subject: Reply", "body: ^AMSGID: 2:5020/1 ", "body: Reply line",
                              "body: Second line", "end"};
    std::size_t next = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("message ")) {
        EXPECT_EQ(next, 0u) << "message " << messages << " cut short";
        ++messages;
        next = 0;
      } else if (next < std::size(expected) && line.starts_with(expected[next])) {
        next = next + 1 == std::size(expected) ? 0 : next + 1;
      } else if (line.starts_with("subject:") || line.starts_with("body:") || line == "end") {
        ADD_FAILURE() << "unexpected " << line;
      }
    }
    EXPECT_EQ(next, 0u);
    EXPECT_GE(messages, 1);
  }

  const squish_reader::Base read = squish_reader::ReadBase(base);
  EXPECT_TRUE(read.problems.empty()) << squish_reader::Problems(read);
  const uint32_t total = 1 + kWriters * kPostsEach;
  // The kills hit numbers 2 to 21 whenever each was there: a kill that came before its
  // post found nothing, so between none and all of them are gone.
  EXPECT_GE(read.chain.size(), total - kKilled);
  EXPECT_LE(read.chain.size(), total);
  EXPECT_EQ(read.next_uid, total + 1);
  std::set<uint32_t> uids;
  for (const auto& message : read.chain) uids.insert(message.uid);
  EXPECT_EQ(uids.size(), read.chain.size());
  EXPECT_EQ(*uids.rbegin(), total);
}

}  // namespace
}  // namespace tessera::tests
