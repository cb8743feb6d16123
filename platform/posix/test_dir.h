// test_dir.h -- a fresh temporary directory per test, removed with everything in it.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace tessera::platform::testing {

// Moves a directory's modification time an hour back, so that a listing of it counts as
// settled, as an inbound's between two mailer sessions.
inline bool AgeDirectory(const std::string& dir) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  return utimensat(AT_FDCWD, dir.c_str(), times, 0) == 0;
}

class TestDir {
 public:
  TestDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tessera-platform-XXXXXX";
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TestDir() {
    if (!path_.empty()) nftw(path_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Creates a file with plain system calls, behind the platform layer's back.
  bool Touch(std::string_view name, std::string_view contents = "", mode_t mode = 0644) const {
    std::string full = *this / name;
    int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0) return false;
    bool ok = write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    return close(fd) == 0 && ok;
  }
  bool Mkdir(std::string_view name) const { return mkdir((*this / name).c_str(), 0755) == 0; }
  bool Exists(std::string_view name) const {
    struct stat st;
    return lstat((*this / name).c_str(), &st) == 0;
  }

 private:
  static int RemoveOne(const char* path, const struct stat*, int, FTW*) {
    return std::remove(path);
  }

  std::string path_;
};

}  // namespace tessera::platform::testing
