// sure_swap.cc -- SureSwap: deleting the files that a newly stored file supersedes.
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/copy.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::support {
namespace {

// Masks that would match (nearly) every file of a directory.
bool MatchesEverything(std::string_view mask) {
  return mask.find_first_not_of("*?.") == std::string_view::npos || mask.substr(0, 2) == "*." ||
         mask.find("????????") != std::string_view::npos;
}

}  // namespace

void SureSwap(std::string_view directory, std::string_view mask, const CopySettings& settings,
              std::string_view keep) {
  if (!settings.sure_swap) {
    Log('D', "SureSwap(tm) disabled!");
    return;
  }
  if (mask.empty()) return;
  if (MatchesEverything(mask)) {
    Log('!', "SureSwap(tm): *.* detected, replace skipped!");
    return;
  }
  std::vector<platform::DirEntry> entries;
  if (!platform::FindFiles(directory, mask, &entries)) return;
  const std::string kept = keep.empty() ? std::string() : platform::Resolve(keep);
  for (const platform::DirEntry& entry : entries) {
    if (entry.is_directory || entry.hidden) continue;
    std::string path = JoinPath(directory, entry.name);
    if (!kept.empty() && platform::Resolve(path) == kept) continue;
    if (EraseFile(path)) {
      Log('I', "SureSwap(tm): Kill replace file: " + path);
    } else {
      Log('!', "SureSwap(tm): Error killed replacing file: " + path);
    }
  }
}

}  // namespace tessera::support
