// test_helpers.h -- fixtures of the support tests: a scoped temporary folder and a log
// sink that keeps every line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/log_sink.h"

namespace tessera::support::testing {

// `path`, written with "/", in the platform's separators: the form of expected paths.
inline std::string Native(std::string_view path) {
  return std::filesystem::path(path).make_preferred().string();
}

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tessera-support-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path() const { return path_.string(); }
  // `name` may hold "/": the path comes back with the platform's separators throughout.
  std::string operator/(std::string_view name) const {
    return (path_ / name).make_preferred().string();
  }

  // Writes `contents` (binary) into `name` below the folder and returns its path.
  std::string Write(std::string_view name, std::string_view contents) const {
    std::string file = *this / name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::string>& CapturedLines() {
  static std::vector<std::string> lines;
  return lines;
}

// Installs a sink that keeps "<mark><text>" lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    CapturedLines().clear();
    SetLogSink([](char mark, std::string_view text) {
      std::string line(1, mark);
      line += text;
      CapturedLines().push_back(line);
    });
  }
  ~LogCapture() { SetLogSink(nullptr); }
  const std::vector<std::string>& lines() const { return CapturedLines(); }
  bool Has(std::string_view line) const {
    for (const std::string& l : CapturedLines()) {
      if (l == line) return true;
    }
    return false;
  }
  std::string All() const {
    std::string all;
    for (const std::string& l : CapturedLines()) all += l + "\n";
    return all;
  }
};

}  // namespace tessera::support::testing
