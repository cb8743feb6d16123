// purge.cc -- searching the flow files and the spool of an outbound for a file.
#include "plugins/binkley/purge.h"

#include <vector>

#include "platform/fs.h"
#include "plugins/binkley/flow_lines.h"
#include "plugins/binkley/outbound_dirs.h"
#include "plugins/binkley/spool.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::binkley {
namespace {

bool ListsFile(const std::string& flow_file, const std::string& key) {
  std::string contents;
  if (!platform::ReadWholeFile(flow_file, &contents)) return false;
  for (const std::string& text : SplitLines(contents)) {
    FlowLine line = ParseFlowLine(text);
    if (IsPending(line) && PathKey(line.path) == key) return true;
  }
  return false;
}

}  // namespace

std::string AbsolutePath(std::string_view path) {
  bool absolute =
      (!path.empty() && path[0] == platform::Separator()) || (path.size() > 1 && path[1] == ':');
  return absolute ? std::string(path) : support::JoinPath(platform::CurrentDirectory(), path);
}

std::string PathKey(std::string_view path) {
  return support::Upper(platform::Resolve(AbsolutePath(platform::NativeSeparators(path))));
}

bool IsQueued(std::string_view directory, std::string_view file, std::string_view spool_path) {
  std::string key = PathKey(file);
  std::vector<std::string> directories =
      OutboundDirectories(platform::Resolve(support::RemoveTrailingSeparator(directory)));
  std::vector<std::string> directory_keys;
  for (const std::string& searched : directories) {
    directory_keys.push_back(PathKey(searched));
    std::vector<platform::DirEntry> flow_files;
    if (!platform::FindFiles(searched, "*.?LO", &flow_files)) continue;
    for (const platform::DirEntry& entry : flow_files) {
      if (!entry.is_directory && ListsFile(support::JoinPath(searched, entry.name), key))
        return true;
    }
  }
  for (const HeldLine& held : ReadSpool(spool_path)) {
    FlowLine line = ParseFlowLine(held.line);
    if (!IsPending(line) || PathKey(line.path) != key) continue;
    std::string held_directory = PathKey(support::DirectoryOf(held.flow_file));
    for (const std::string& directory_key : directory_keys) {
      if (held_directory == directory_key) return true;
    }
  }
  return false;
}

}  // namespace tessera::binkley
