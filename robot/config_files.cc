// config_files.cc -- the configuration files a SCAN changes, each rewritten once per request.
#include "robot/config_files.h"

#include "platform/fs.h"
#include "robot/links_lines.h"
#include "robot/safe_rewrite.h"
#include "support/log_sink.h"

namespace tessera::robot {

// Caches configuration files by path and carries a request's changes from memory to disk.
// ForChange must come first, since it creates the entry that MarkFile and MarkArea look up; for an
// unknown path both do nothing. WriteChanges then refreshes the marked blocks, rewrites the
// changed files and resets the marks for the next request.
const ConfigText* ConfigFiles::ForChange(const std::string& path) {
  auto found = files_.find(path);
  if (found == files_.end()) {
    std::string contents;
    if (!platform::ReadWholeFile(path, &contents)) {
      support::Log('!', "Unable open config file: " + path);
      return nullptr;
    }
    found = files_.emplace(path, File{}).first;
    found->second.text = std::make_unique<ConfigText>(contents);
    // Moved only after ConfigText has been built from the same string.
    found->second.saved = std::move(contents);
  }
  File& file = found->second;
  // The entry stays cached when this fails, but checked stays false, so the next call probes
  // again.
  if (!file.checked && !CanMakeTemporaryBeside(path)) return nullptr;
  file.checked = true;
  return file.text.get();
}

void ConfigFiles::MarkFile(const std::string& path) {
  auto found = files_.find(path);
  if (found != files_.end()) found->second.changed = true;
}

void ConfigFiles::MarkArea(const std::string& path, const std::string& area) {
  auto found = files_.find(path);
  if (found == files_.end()) return;
  found->second.changed = true;
  found->second.areas.insert(area);
}

bool ConfigFiles::WriteChanges(const ConfigIndex& index) {
  bool written = true;
  for (auto& [path, file] : files_) {
    if (file.changed) {
      for (const std::string& area : file.areas) {
        // An area the index does not know keeps its block as it is.
        if (const TsFileecho* fileecho = index.Fileecho(area))
          file.text->ReplaceLinks(area, LinksLines(*fileecho));
      }
      std::string contents = file.text->Contents();
      if (RewriteWithBackup(path, file.saved, contents)) {
        // Updated only on success, because saved must match the disk: it is passed as the old
        // contents at the next rewrite.
        file.saved = std::move(contents);
      } else {
        written = false;
      }
    }
    file.checked = false;
    file.changed = false;
    file.areas.clear();
  }
  return written;
}

}  // namespace tessera::robot
