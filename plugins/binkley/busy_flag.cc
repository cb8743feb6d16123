// busy_flag.cc -- taking and releasing a link's busy flag.
#include "plugins/binkley/busy_flag.h"

#include "platform/fs.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::binkley {
namespace {

// What our flags contain, so that we (and a sysop) can tell them from binkd's.
constexpr std::string_view kSignature = "Tessera BINKLEY.DLL\r\n";

// Creates the flag where none is. It appears with its signature in one step: a run killed
// in between leaves no empty flag, which no later run would know for its own (the link
// would stay busy). Where the file system cannot do that, the flag is made in place.
bool Create(std::string_view path) {
  const std::string temporary = std::string(path) + ".new";
  platform::File flag;
  if (flag.Open(temporary, platform::OpenMode::kCreate) && flag.Write(kSignature) && flag.Close()) {
    if (platform::RenameNew(temporary, path)) return true;
    const bool taken = platform::FileExists(path);
    platform::RemoveFile(temporary);
    if (taken) return false;
  }
  flag.Close();
  if (!flag.Open(path, platform::OpenMode::kCreateNew)) return false;
  flag.Write(kSignature);
  flag.Close();
  return true;
}

bool IsFlagOfOurs(std::string_view path) {
  std::string contents;
  return platform::ReadWholeFile(path, &contents) && contents == kSignature;
}

// Removes `path` when it is a flag of ours; the caller does not hold it.
bool RemoveStale(std::string_view path) {
  if (!IsFlagOfOurs(path) || !platform::RemoveFile(path)) return false;
  support::Log('!',
               "BINKLEY.DLL: removed busy flag " + std::string(path) + " left by an earlier run");
  return true;
}

}  // namespace

bool BusyFlag::Take(std::string_view path, std::string* reason) {
  Release();
  bool taken = Create(path);
  if (!taken && platform::FileExists(path) && RemoveStale(path)) taken = Create(path);
  if (!taken) {
    *reason = platform::FileExists(path) ? "busy" : platform::LastErrorText();
    return false;
  }
  path_ = std::string(path);
  return true;
}

void BusyFlag::Release() {
  if (path_.empty()) return;
  if (!platform::RemoveFile(path_)) {
    support::Log(
        '!', "BINKLEY.DLL: cannot remove busy flag " + path_ + ": " + platform::LastErrorText());
  }
  path_.clear();
}

void RemoveStaleFlags(const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    std::vector<platform::DirEntry> flags;
    if (!platform::FindFiles(directory, "*.BSY", &flags)) continue;
    for (const platform::DirEntry& flag : flags) {
      if (!flag.is_directory) RemoveStale(support::JoinPath(directory, flag.name));
    }
  }
}

}  // namespace tessera::binkley
