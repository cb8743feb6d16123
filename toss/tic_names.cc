// tic_names.cc -- file names that come from TIC files or are made for them.
#include "toss/tic_names.h"

#include <algorithm>

#include "platform/fs.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::toss {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
  });
}

std::string NewTicName(std::string_view directory) {
  platform::DirEntry entry;
  for (;;) {
    std::string name = "QZ" + support::RandomName(6) + ".TIC";
    if (!platform::Stat(support::JoinPath(directory, name), &entry)) return name;
  }
}

}  // namespace tessera::toss
