// signals_test.cc -- the break flag and fatal-error codes, each in a forked child.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/signals.h"

namespace tessera::platform {
namespace {

struct ChildEnd {
  bool signaled = false;
  int code = -1;  // exit status or signal number
  std::string report;  // what the child wrote into the pipe
};

// Runs `body` in a forked child that may write to the descriptor it is given.
template <typename Body>
ChildEnd RunInChild(Body body) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    body(pipe_fds[1]);
    _exit(0);
  }
  close(pipe_fds[1]);
  ChildEnd end;
  char buffer[64];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) end.report.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  end.signaled = WIFSIGNALED(status);
  end.code = end.signaled ? WTERMSIG(status) : WEXITSTATUS(status);
  return end;
}

void Say(int fd, const char* text) { (void)!write(fd, text, strlen(text)); }

TEST(BreakFlag, HoldsASignalWhileOffAndActsOnItWhenTurnedOn) {
  ChildEnd end = RunInChild([](int report) {
    SetBreakEnabled(false);
    if (BreakEnabled()) _exit(2);
    kill(getpid(), SIGTERM);
    Say(report, "survived;");
    SetBreakEnabled(true);
    Say(report, "too far");
  });
  EXPECT_TRUE(end.signaled);
  EXPECT_EQ(end.code, SIGTERM);
  EXPECT_EQ(end.report, "survived;");
}

TEST(BreakFlag, LeavesTheDefaultActionWhileOn) {
  ChildEnd end = RunInChild([](int report) {
    SetBreakEnabled(false);
    SetBreakEnabled(true);
    if (!BreakEnabled()) _exit(2);
    kill(getpid(), SIGINT);
    Say(report, "too far");
  });
  EXPECT_TRUE(end.signaled);
  EXPECT_EQ(end.code, SIGINT);
  EXPECT_EQ(end.report, "");
}

TEST(BreakFlag, NothingHappensWhenNoSignalCame) {
  ChildEnd end = RunInChild([](int report) {
    SetBreakEnabled(false);
    SetBreakEnabled(true);
    Say(report, "done");
  });
  EXPECT_FALSE(end.signaled);
  EXPECT_EQ(end.report, "done");
}

int report_fd = -1;

void ReportCode(int code) {
  char text[16];
  int n = snprintf(text, sizeof text, "%d", code);
  (void)!write(report_fd, text, static_cast<size_t>(n));
}

struct FatalCase {
  int signal_number;
  int code;
};

TEST(FatalErrors, ReportTheRunTimeErrorCodeAndEndWithIt) {
  const FatalCase cases[] = {{SIGSEGV, 216}, {SIGBUS, 216}, {SIGILL, 216}, {SIGFPE, 200}, {SIGABRT, 204}};
  for (const FatalCase& c : cases) {
    ChildEnd end = RunInChild([&](int report) {
      report_fd = report;
      InstallFatalErrorHandler(ReportCode);
      raise(c.signal_number);
    });
    EXPECT_FALSE(end.signaled) << c.signal_number;
    EXPECT_EQ(end.code, c.code) << c.signal_number;
    EXPECT_EQ(end.report, std::to_string(c.code)) << c.signal_number;
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Deep enough to overflow any stack; the volatiles keep it from being optimised away.
volatile int recursion_limit = 1 << 30;

int Recurse(int depth) {
  if (depth >= recursion_limit) return 0;
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

TEST(FatalErrors, ReportAStackOverflow) {
  ChildEnd end = RunInChild([](int report) {
    report_fd = report;
    InstallFatalErrorHandler(ReportCode);
    Recurse(0);
  });
  EXPECT_FALSE(end.signaled);
  EXPECT_EQ(end.code, 216);
  EXPECT_EQ(end.report, "216");
}
#endif

}  // namespace
}  // namespace tessera::platform
