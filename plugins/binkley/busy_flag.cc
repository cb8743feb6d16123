// busy_flag.cc -- taking and releasing a link's busy flag.
#include "plugins/binkley/busy_flag.h"

#include "platform/fs.h"
#include "support/log_sink.h"

namespace tessera::binkley {
namespace {

// What our flags contain, so that we (and a sysop) can tell them from binkd's.
constexpr std::string_view kSignature = "Tessera BINKLEY.DLL\r\n";

bool Create(std::string_view path) {
  platform::File flag;
  if (!flag.Open(path, platform::OpenMode::kCreateNew)) return false;
  flag.Write(kSignature);
  flag.Close();
  return true;
}

// Only one Tessera program runs at a time and we hold a flag only within one call, so a
// flag of ours that we find was left by a run that crashed.
bool IsStaleFlagOfOurs(std::string_view path) {
  std::string contents;
  return platform::ReadWholeFile(path, &contents) && contents == kSignature;
}

}  // namespace

bool BusyFlag::Take(std::string_view path, std::string* reason) {
  Release();
  bool taken = Create(path);
  if (!taken && platform::FileExists(path) && IsStaleFlagOfOurs(path) && platform::RemoveFile(path)) {
    support::Log('!', "BINKLEY.DLL: removed busy flag " + std::string(path) + " left by an earlier run");
    taken = Create(path);
  }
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
    support::Log('!', "BINKLEY.DLL: cannot remove busy flag " + path_ + ": " +
                          platform::LastErrorText());
  }
  path_.clear();
}

}  // namespace tessera::binkley
