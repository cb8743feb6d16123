// timed_command_test.cc -- commands with a time limit: status, stopping, the child's start.
#include "platform/timed_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

TEST(RunTimedCommand, ReportsTheShellStatusOfACommandThatEnds) {
  struct Case {
    const char* command;
    int status;
  } cases[] = {{"true", 0},
               {"exit 3", 3},
               {"no-such-program-anywhere 2>/dev/null", 127},
               {"kill -9 $$", 128 + SIGKILL}};
  for (const Case& c : cases) {
    TimedCommandResult result = RunTimedCommand(c.command, 10000);
    EXPECT_TRUE(result.started) << c.command;
    EXPECT_FALSE(result.timed_out) << c.command;
    EXPECT_EQ(result.exit_status, c.status) << c.command;
  }
}

TEST(RunTimedCommand, GetsTheEndOfInputAtOnce) {
  TestDir dir;
  // A command waiting for input gets the end of input at once.
  std::string copy = dir / "input copy";
  TimedCommandResult result = RunTimedCommand("cat > '" + copy + "'; echo visible", 10000);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_FALSE(result.timed_out);
  struct stat st;
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST(RunTimedCommand, StopsACommandAndItsChildrenAtTheLimit) {
  TestDir dir;
  std::string proof = dir / "late";
  // The background child would write the file a second later if it survived its shell.
  TimedCommandResult result =
      RunTimedCommand("(sleep 1; touch '" + proof + "') & sleep 30; wait", 200);
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_status, 128 + SIGTERM);
  usleep(1500 * 1000);
  EXPECT_FALSE(dir.Exists("late"));
}

TEST(RunTimedCommand, KillsACommandThatIgnoresTheRequestToStop) {
  TimedCommandResult result = RunTimedCommand("trap '' TERM; while :; do sleep 1; done", 200);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_status, 128 + SIGKILL);
}

TEST(RunTimedCommand, TheChildStartsWithoutTheSignalsOfThisProcessBlocked) {
  sigset_t term, saved;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &term, &saved), 0);
  TimedCommandResult result = RunTimedCommand("sleep 30", 200);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_status, 128 + SIGTERM);  // ended by the request, not the kill
}

}  // namespace
}  // namespace tessera::platform
