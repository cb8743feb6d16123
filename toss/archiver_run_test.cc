// archiver_run_test.cc -- archiver commands run with their log lines, status and time limit.
#include "toss/archiver_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/signals.h"
#include "support/test_helpers.h"

namespace tessera::toss {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;

// Runs real shell commands through RunArchiver in a temporary folder and checks what they leave
// behind, what is logged and which status comes back. The fixture makes a work directory and an
// archive, captures the log, and lends work_'s buffer to the setup, so work_ must keep its text
// unchanged while a test runs.
class RunArchiverTest : public ::testing::Test {
 protected:
  RunArchiverTest() {
    work_ = dir_ / "work";
    dir_.Write("work/.keep", "");
    dir_.Write("news/abc.zip", "archive");
    setup_.work_dir = work_.data();
  }
  TempDir dir_;
  LogCapture log_;
  std::string work_;
  TsSetup setup_{};
};

TEST_F(RunArchiverTest, LogsTheCallAndTheStatusWithRealPaths) {
  // The archive is named in upper case as the toss names it; the command gets its real name.
  int status = RunArchiver(setup_, dir_ / "ADD.TXT",
                           "cd @TEMP && printf '%s|%s|%s' @ARCHIVE @FILE @TEMP > out",
                           dir_ / "news", "ABC.ZIP");
  EXPECT_EQ(status, 0);
  // The redirection is relative, so finding out in the work directory also proves that the cd took
  // effect. The shell has removed the quotes that the logged command below still shows.
  EXPECT_EQ(TempDir::Read(work_ + "/out"),
            dir_ / "news/abc.zip" + "|" + (dir_ / "ADD.TXT") + "|" + work_);
  const std::string command = "cd '" + work_ + "' && printf '%s|%s|%s' '" +
                              (dir_ / "news/abc.zip") + "' '" + (dir_ / "ADD.TXT") + "' '" + work_ +
                              "' > out";
  // The whole log is compared, so one extra line would fail the test.
  EXPECT_EQ(log_.lines(),
            (std::vector<std::string>{"DCall: " + command, "DReturn, errorlevel: 0"}));
}

TEST_F(RunArchiverTest, IsOneArchiverStep) {
  struct Steps : ArchiverSteps {
    void Started() override { events += "started;"; }
    void Ended() override { events += "ended;"; }
    std::string events;
  } steps;
  RunArchiver(setup_, "", "true", dir_ / "news", "ABC.ZIP", {.steps = &steps});
  EXPECT_EQ(steps.events, "started;ended;");
}

TEST_F(RunArchiverTest, ReturnsTheArchiversExitStatus) {
  EXPECT_EQ(RunArchiver(setup_, "", "exit 9", dir_ / "news", "ABC.ZIP"), 9);
  // 127 is the shell's own status for a command it can't find; its message is discarded to keep
  // the test output quiet.
  EXPECT_EQ(
      RunArchiver(setup_, "", "no-such-archiver-anywhere 2>/dev/null", dir_ / "news", "ABC.ZIP"),
      127);
  EXPECT_TRUE(log_.Has("DReturn, errorlevel: 9"));
  EXPECT_TRUE(log_.Has("DReturn, errorlevel: 127"));
}

TEST_F(RunArchiverTest, StopsAHangingArchiverAndTurnsTheBreakFlagOn) {
  // Turned off first, so that finding it on afterwards can only come from the run.
  platform::SetBreakEnabled(false);
  int status = RunArchiver(setup_, "", "sleep 60", dir_ / "news", "ABC.ZIP", {.limit_ms = 1500});
  EXPECT_TRUE(platform::BreakEnabled());
  EXPECT_NE(status, 0);
  // The limit of 1500 ms is logged in whole seconds, hence 1 s.
  EXPECT_TRUE(log_.Has("!Archiver did not end within 1 s and was stopped: sleep 60")) << log_.All();
  EXPECT_TRUE(log_.Has("DReturn, errorlevel: " + std::to_string(status)));
}

}  // namespace
}  // namespace tessera::toss
