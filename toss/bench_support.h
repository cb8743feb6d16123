// bench_support.h -- a scoped temporary folder for the toss benchmarks.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tessera::toss {

// Gives a benchmark its own folder under the system's temporary directory, with two random numbers
// in the name to keep runs apart; the destructor removes it with its contents, and copying is
// barred so that one object owns it.
class BenchDir {
 public:
  BenchDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tessera-toss-bench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace tessera::toss
