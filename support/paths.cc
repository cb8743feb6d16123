// paths.cc -- path helpers over the platform's separator and directory calls.
#include "support/paths.h"

#include <algorithm>

#include "platform/fs.h"

namespace tessera::support {

std::string RemoveTrailingSeparator(std::string_view path) {
  // A root keeps its separator: "C:" alone names the drive's current directory, not "C:\".
  const std::size_t root = platform::DriveLetter(path) != 0 ? 3 : 1;
  if (path.size() > root && path.back() == platform::Separator()) path.remove_suffix(1);
  return std::string(path);
}

std::string NormalisePath(std::string_view path) {
  const char separator = platform::Separator();
  std::string native = platform::NativeSeparators(path);
  std::string result;
  result.reserve(native.size());
  for (char c : native) {
    if (c == separator && !result.empty() && result.back() == separator) continue;
    result.push_back(c);
  }
  // A path beginning with the separator lies on the current drive.
  if (!result.empty() && result[0] == separator) {
    result = platform::CurrentDrive() + result;
  }
  return RemoveTrailingSeparator(result);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string joined(directory);
  // A directory from a plug-in may end in either separator.
  if (joined.back() != '/' && joined.back() != '\\') joined += platform::Separator();
  return joined + std::string(name);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
  });
}

std::string DirectoryOf(std::string_view path) {
  std::size_t last = path.rfind(platform::Separator());
  if (last == std::string_view::npos) return std::string();
  return std::string(path.substr(0, last == 0 ? 1 : last));
}

std::string FileNameOf(std::string_view path) {
  std::size_t last = path.rfind(platform::Separator());
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

// One level, tried up to four times: a mailer or a second program may be creating the
// same tree at this moment.
static bool MakeOneLevel(const std::string& path) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (platform::DirectoryExists(path) || platform::MakeDirectory(path)) return true;
  }
  return platform::DirectoryExists(path);
}

bool MakeDirectories(std::string_view path) {
  std::string target = RemoveTrailingSeparator(platform::NativeSeparators(path));
  if (target.empty()) return false;
  // Nearly always there already (every TIC written asks): one lookup, not one per level.
  if (platform::DirectoryExists(target)) return true;
  const char separator = platform::Separator();
  // The root of a drive ("C:") is there or cannot be made.
  const std::size_t first = platform::DriveLetter(target) != 0 ? 3 : 1;
  for (std::size_t i = first; i < target.size(); ++i) {
    if (target[i] != separator || target[i - 1] == separator) continue;
    if (!MakeOneLevel(target.substr(0, i))) break;
  }
  MakeOneLevel(target);
  return platform::DirectoryExists(target);
}

int DriveNumber(std::string_view path) {
  const char letter = platform::DriveLetter(path);
  return letter == 0 ? 0 : letter - 'A' + 1;
}

int64_t FreeSpace(std::string_view path) {
  constexpr int64_t kCap = 2147483647;
  int64_t free = platform::FreeSpace(path);
  return free < 0 ? -1 : std::min(free, kCap);
}

}  // namespace tessera::support
