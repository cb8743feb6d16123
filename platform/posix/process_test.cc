// process_test.cc -- instance lock, commands, programs and memory figures.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Exit status of a forked child that runs `body`.
template <typename Body>
int InChild(Body body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int LockInChild() {
  return InChild([] { return static_cast<int>(AcquireInstanceLock("Tessera")); });
}

TEST(InstanceLock, IsHeldAgainstOtherProcessesUntilTheProcessEnds) {
  TestDir dir;
  std::string lock = dir / "instance.lock";
  ASSERT_EQ(setenv("TESSERA_LOCK", lock.c_str(), 1), 0);
  EXPECT_EQ(InstanceLockFile("Tessera"), lock);
  EXPECT_EQ(LockInChild(), static_cast<int>(InstanceLock::kAcquired));  // free again
  ASSERT_EQ(AcquireInstanceLock("Tessera"), InstanceLock::kAcquired);
  EXPECT_EQ(LockInChild(), static_cast<int>(InstanceLock::kHeldElsewhere));
  EXPECT_NE(RunCommand("flock -n '" + lock + "' true"), 0);
  EXPECT_EQ(AcquireInstanceLock("Tessera"), InstanceLock::kHeldElsewhere);
  struct stat st;
  ASSERT_EQ(stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u);
  unsetenv("TESSERA_LOCK");
  EXPECT_EQ(InstanceLockFile("Tessera"), "/tmp/Tessera.lock");
}

// Runs `body` in a child as a user without the rights of root (as ourselves when we are
// not root), so that file permissions apply.
template <typename Body>
int AsPlainUser(Body body) {
  return InChild([&body] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
    return body();
  });
}

TEST(InstanceLock, ALockFileThisUserMayOnlyReadStillLocks) {
  TestDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  std::string lock = dir / "instance.lock";
  ASSERT_TRUE(dir.Touch("instance.lock", "", 0444));
  ASSERT_EQ(chmod(lock.c_str(), 0444), 0);
  ASSERT_EQ(setenv("TESSERA_LOCK", lock.c_str(), 1), 0);
  auto lock_twice = [] {
    if (AcquireInstanceLock("Tessera") != InstanceLock::kAcquired) return 1;
    // A second process is kept out by a lock taken through a read-only descriptor too.
    return InChild([] { return static_cast<int>(AcquireInstanceLock("Tessera")); }) ==
                   static_cast<int>(InstanceLock::kHeldElsewhere)
               ? 0
               : 2;
  };
  EXPECT_EQ(AsPlainUser(lock_twice), 0);
  unsetenv("TESSERA_LOCK");
}

TEST(InstanceLock, ALockFileThatCannotBeOpenedIsNotTakenForAnotherProcess) {
  TestDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_TRUE(dir.Touch("closed.lock", "", 0));
  ASSERT_EQ(chmod((dir / "closed.lock").c_str(), 0), 0);
  struct Case {
    std::string lock;
    const char* reason;
  };
  const Case cases[] = {{dir / "missing/instance.lock", "No such file or directory"},
                        {dir / "closed.lock", "Permission denied"}};
  for (const Case& c : cases) {
    ASSERT_EQ(setenv("TESSERA_LOCK", c.lock.c_str(), 1), 0);
    const std::string reason = c.reason;
    EXPECT_EQ(AsPlainUser([&reason] {
                return AcquireInstanceLock("Tessera") == InstanceLock::kUnavailable &&
                               LastErrorText() == reason
                           ? 0
                           : 1;
              }),
              0)
        << c.lock;
  }
  unsetenv("TESSERA_LOCK");
}

TEST(RunCommand, ReturnsTheExitStatusAndDiscardsStandardOutput) {
  TestDir dir;
  EXPECT_EQ(RunCommand("exit 3"), 3);
  EXPECT_EQ(RunCommand("true"), 0);
  EXPECT_EQ(RunCommand("no-such-program-anywhere 2>/dev/null"), 127);

  // Our own standard output goes to a file while the command runs.
  std::string captured = dir / "stdout.txt";
  fflush(stdout);
  int saved = dup(1);
  int sink = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(sink, 0);
  dup2(sink, 1);
  close(sink);
  int status = RunCommand("echo visible; echo made > '" + (dir / "proof") + "'");
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(dir.Exists("proof"));
  struct stat st;
  ASSERT_EQ(stat(captured.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST(FindProgram, FindsExecutableRegularFilesOnly) {
  std::string sh = FindProgram("sh");
  ASSERT_FALSE(sh.empty());
  EXPECT_EQ(sh.substr(sh.size() - 3), "/sh");
  EXPECT_EQ(FindProgram("no-such-program-anywhere"), "");

  TestDir dir;
  ASSERT_TRUE(dir.Touch("tool", "#!/bin/sh\n", 0644));
  ASSERT_TRUE(dir.Mkdir("subdir"));
  std::string before = CurrentDirectory();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(FindProgram("tool"), "");
  EXPECT_EQ(FindProgram("subdir"), "");
  ASSERT_EQ(chmod("tool", 0755), 0);
  EXPECT_EQ(FindProgram("tool"), dir / "tool");
  EXPECT_EQ(FindProgram("./TOOL"), "./tool");
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(FindProgram(dir / "TOOL"), dir / "tool");
  EXPECT_EQ(FindProgram(dir / "subdir"), "");
}

TEST(Process, MemoryAndPathFigures) {
  int64_t available = AvailableMemory();
  EXPECT_GT(available, 0);
  EXPECT_LE(available, 2147483647);
  std::vector<char> held(1 << 20, 'x');
  EXPECT_GT(HeapInUse(), 0);
  std::string exe = ExecutablePath();
  EXPECT_NE(exe.find("platform_test"), std::string::npos) << exe;
  EXPECT_TRUE(FileExists(exe));
  ASSERT_EQ(setenv("TESSERA_PLATFORM_PROBE", "value", 1), 0);
  EXPECT_EQ(GetEnvironment("TESSERA_PLATFORM_PROBE"), "value");
  EXPECT_EQ(GetEnvironment("TESSERA_PLATFORM_UNSET_PROBE"), "");
}

}  // namespace
}  // namespace tessera::platform
