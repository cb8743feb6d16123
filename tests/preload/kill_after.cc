// kill_after.cc -- a library the kill tests preload (LD_PRELOAD) into tessera: it ends the
// process with SIGKILL right after a chosen file-system call, or records every such call.
//
// The calls are write, rename, unlink and create (an open that created its file), each
// counted only when it succeeded. The path of a call is its file (for write the path the
// descriptor was opened with, for rename the target).
//
// TESSERA_KILL_AFTER="<call> <n> [<part>]": the n-th <call> whose path holds <part> (letter
// case ignored; every path without one) is done, then the process is killed, so the disk
// holds exactly what a `kill -9` at that moment leaves.
// TESSERA_KILL_TRACE=<file>: every call is appended to <file> as "<call> <path>" lines, for
// the test to count what a whole run does and to choose its kill points among them.
//
// It intercepts the C library itself, so it has to use the system's headers: it is a test
// tool, never part of a program.
// It defines open and open64 itself: the headers must not make the one the other.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);
using RenameFunction = int (*)(const char*, const char*);
using UnlinkFunction = int (*)(const char*);
using OpenFunction = int (*)(const char*, int, ...);

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

WriteFunction RealWrite() {
  static WriteFunction real = Next<WriteFunction>("write");
  return real;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct KillPoint {
  std::string call;  // empty: no kill point
  long at = 0;
  std::string part;  // lower case
  long seen = 0;
};

KillPoint& Point() {
  static KillPoint point = [] {
    KillPoint p;
    const char* spec = std::getenv("TESSERA_KILL_AFTER");
    char call[16] = "", part[256] = "";
    if (spec != nullptr && std::sscanf(spec, "%15s %ld %255s", call, &p.at, part) >= 2) {
      p.call = call;
      p.part = Lower(part);
    }
    return p;
  }();
  return point;
}

int TraceFile() {
  static int fd = [] {
    const char* path = std::getenv("TESSERA_KILL_TRACE");
    // The real open: the trace itself is not traced.
    return path == nullptr
               ? -1
               : Next<OpenFunction>("open")(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }();
  return fd;
}

std::string DescriptorPath(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n < 0 ? std::string() : std::string(target, static_cast<size_t>(n));
}

// Called after every successful call: records it, and kills at the chosen one.
void Done(const char* call, const std::string& path) {
  const int trace = TraceFile();
  if (trace >= 0) {
    const std::string line = std::string(call) + " " + path + "\n";
    RealWrite()(trace, line.data(), line.size());
  }
  KillPoint& point = Point();
  if (point.call != call) return;
  if (!point.part.empty() && Lower(path).find(point.part) == std::string::npos) return;
  if (++point.seen == point.at) kill(getpid(), SIGKILL);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  const ssize_t written = RealWrite()(fd, data, size);
  if (written > 0 && fd != TraceFile()) Done("write", DescriptorPath(fd));
  return written;
}

extern "C" int rename(const char* from, const char* to) {
  static RenameFunction real = Next<RenameFunction>("rename");
  const int result = real(from, to);
  if (result == 0) Done("rename", to);
  return result;
}

extern "C" int unlink(const char* path) {
  static UnlinkFunction real = Next<UnlinkFunction>("unlink");
  const int result = real(path);
  if (result == 0) Done("unlink", path);
  return result;
}

namespace {

// An open that may create its file: "create" when the file was not there before.
int OpenCounted(const char* name, const char* path, int flags, mode_t mode) {
  static OpenFunction real_open = Next<OpenFunction>("open");
  static OpenFunction real_open64 = Next<OpenFunction>("open64");
  OpenFunction real =
      std::strcmp(name, "open") == 0 || real_open64 == nullptr ? real_open : real_open64;
  const bool creating = (flags & O_CREAT) != 0 && access(path, F_OK) != 0;
  const int fd = real(path, flags, mode);
  if (fd >= 0 && creating && fd != TraceFile()) Done("create", path);
  return fd;
}

mode_t ModeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

// open and open64 are one call under two names.
#define KILL_AFTER_OPEN(name)                             \
  extern "C" int name(const char* path, int flags, ...) { \
    va_list arguments;                                    \
    va_start(arguments, flags);                           \
    const mode_t mode = ModeOf(flags, arguments);         \
    va_end(arguments);                                    \
    return OpenCounted(#name, path, flags, mode);         \
  }

KILL_AFTER_OPEN(open)
KILL_AFTER_OPEN(open64)
