// busy_flag.cc -- taking and releasing a link's busy flag.
#include "plugins/binkley/busy_flag.h"

#include "platform/fs.h"
#include "support/log_sink.h"

namespace tessera::binkley {

bool BusyFlag::Take(std::string_view path, std::string* reason) {
  Release();
  platform::File flag;
  if (!flag.Open(path, platform::OpenMode::kCreateNew)) {
    *reason = platform::FileExists(path) ? "busy" : platform::LastErrorText();
    return false;
  }
  path_ = std::string(path);
  // One line naming the holder, for a sysop who finds the flag.
  flag.Write("Tessera BINKLEY.DLL\r\n");
  flag.Close();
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
