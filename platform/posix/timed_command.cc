// timed_command.cc -- an external command in its own process group, ended after a time limit.
#include "platform/timed_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

extern char** environ;

namespace tessera::platform {
namespace {

// How long a command asked to stop may take before it is killed.
constexpr int64_t kGraceMs = 2000;

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The shell's way of reporting how a child ended.
int ShellStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// Reaps `child` if it has ended within `wait_ms`; its shell status, or -1 while it runs.
// With a pidfd the wait sleeps in poll; without one (an old kernel) it polls waitpid.
int WaitFor(pid_t child, int pidfd, int64_t wait_ms) {
  const int64_t deadline = NowMs() + std::max<int64_t>(wait_ms, 0);
  int64_t nap_ms = 1;
  for (;;) {
    int status;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return ShellStatus(status);
    if (done < 0 && errno != EINTR) return 127;  // not our child any more: nothing to wait for
    const int64_t left = deadline - NowMs();
    if (left <= 0) return -1;
    if (pidfd >= 0) {
      pollfd entry{pidfd, POLLIN, 0};
      poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, 1 << 30)));
    } else {
      timespec nap{0, static_cast<long>(std::min(nap_ms, left)) * 1000000L};
      nanosleep(&nap, nullptr);
      nap_ms = std::min<int64_t>(nap_ms * 2, 20);
    }
  }
}

bool PrepareChild(posix_spawn_file_actions_t* actions, posix_spawnattr_t* attributes) {
  if (posix_spawn_file_actions_init(actions) != 0) return false;
  if (posix_spawnattr_init(attributes) != 0) {
    posix_spawn_file_actions_destroy(actions);
    return false;
  }
  posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
    sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigmask(attributes, &none);
  posix_spawnattr_setsigdefault(attributes, &defaults);
  posix_spawnattr_setpgroup(attributes, 0);
  posix_spawnattr_setflags(attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return true;
}

}  // namespace

TimedCommandResult RunTimedCommand(std::string_view command, int64_t limit_ms) {
  TimedCommandResult result;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (!PrepareChild(&actions, &attributes)) return result;
  std::string text(command);
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, text.data(), nullptr};
  pid_t child;
  int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return result;
  result.started = true;

  const int pidfd = pidfd_open(child, 0);
  int status = WaitFor(child, pidfd, limit_ms);
  if (status < 0) {
    result.timed_out = true;
    kill(-child, SIGTERM);
    status = WaitFor(child, pidfd, kGraceMs);
    if (status < 0) {
      kill(-child, SIGKILL);
      status = WaitFor(child, pidfd, kGraceMs);
    }
  }
  // Whatever the shell left behind in its group goes with it.
  if (result.timed_out) kill(-child, SIGKILL);
  if (pidfd >= 0) close(pidfd);
  result.exit_status = status < 0 ? 128 + SIGKILL : status;
  return result;
}

}  // namespace tessera::platform
