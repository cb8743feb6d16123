// fuzz_support.h -- what the fuzz targets share: a scratch folder for the files an input
// becomes, inputs made of several files, and the path rule of inputs that name directories.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tessera::fuzz {

// A folder of the process's own under the temporary directory, made the current directory
// when it is first used, so that the relative paths an input names land in it (give
// libFuzzer absolute corpus paths). Removed at exit.
class Scratch {
 public:
  static Scratch& Get() {
    static Scratch scratch;
    return scratch;
  }
  // The folder emptied, for an input that starts from nothing.
  static const Scratch& Fresh() {
    const Scratch& scratch = Get();
    scratch.Empty();
    return scratch;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Removes everything in the folder: each input starts from an empty one.
  void Empty() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }

  // Writes `contents` into `name` below the folder (its folders made as needed); returns
  // the file's path.
  std::string Write(std::string_view name, std::string_view contents) const {
    std::string file = *this / name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    std::ofstream(file, std::ios::binary).write(contents.data(), std::streamsize(contents.size()));
    return file;
  }

  // The same, with the file's time an hour back: files written during the run are newer.
  std::string WriteOld(std::string_view name, std::string_view contents) const {
    std::string file = Write(name, contents);
    std::error_code ignored;
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), ignored);
    return file;
  }

 private:
  Scratch() {
    std::random_device random;
    path_ = (std::filesystem::temp_directory_path() /
             ("tessera-fuzz-" + std::to_string(random()) + std::to_string(random())))
                .string();
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  std::string path_;
};

// The sample node's language file, for the homes the targets make: support code ends the
// process when a message is asked for and the file is missing.
inline const std::string& LanguageFile() {
  static const std::string contents = [] {
    std::ifstream in(std::string(TESSERA_SOURCE_DIR) + "/examples/node/TESSERA.LNG",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  if (contents.empty()) __builtin_trap();
  return contents;
}

// The line that separates the files of an input made of several.
inline constexpr std::string_view kNextFile = "\n--next-file--\n";

// The files of `input`, at most `count`: the parts between markers, the last one holding
// the rest. Missing files are empty.
inline std::vector<std::string_view> SplitFiles(std::string_view input, std::size_t count) {
  std::vector<std::string_view> files;
  while (files.size() + 1 < count) {
    std::size_t marker = input.find(kNextFile);
    if (marker == std::string_view::npos) break;
    files.push_back(input.substr(0, marker));
    input.remove_prefix(marker + kNextFile.size());
  }
  files.push_back(input);
  files.resize(count);
  return files;
}

// True when no path in `input` can name a place outside the scratch folder: it holds no
// ".." and every separator follows a letter or a digit, so no path is absolute
// ("2:5020/1" and "files/new" pass). Inputs of the configuration, which creates the
// directories it names, are run only when this holds.
inline bool StaysInScratch(std::string_view input) {
  if (input.find("..") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] != '/' && input[i] != '\\') continue;
    if (i == 0) return false;
    const unsigned char before = static_cast<unsigned char>(input[i - 1]);
    const bool letter_or_digit = (before >= '0' && before <= '9') ||
                                 (before >= 'A' && before <= 'Z') ||
                                 (before >= 'a' && before <= 'z');
    if (!letter_or_digit) return false;
  }
  return true;
}

inline std::string_view AsText(const uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tessera::fuzz
