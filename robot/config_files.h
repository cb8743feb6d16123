// config_files.h -- the configuration files a SCAN changes, each rewritten once per request.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "robot/config_index.h"
#include "robot/config_text.h"

namespace tessera::robot {

// Keeps the text of every configuration file the SCAN has changed (read at its first use,
// then kept current by the robot's own rewrites: no other program edits them meanwhile).
// A request marks what it changes; WriteChanges writes each changed file once, with its
// backup holding the file as it was before the request.
class ConfigFiles {
 public:
  // The text of `path` for a change by the current request; null, changing nothing, when
  // the file cannot be read or no temporary file can be made beside it (both logged).
  const ConfigText* ForChange(const std::string& path);
  // `path` is rewritten at the end of the request (unchanged, unless MarkArea names blocks).
  void MarkFile(const std::string& path);
  // The blocks of `area` in `path` get their LINKS lines from the fileecho in memory.
  void MarkArea(const std::string& path, const std::string& area);

  // Writes every file the request changed, once each, in name order, and forgets the marks.
  // False when a file could not be rewritten (logged; it stays as it was).
  bool WriteChanges(const ConfigIndex& index);

 private:
  struct File {
    std::unique_ptr<ConfigText> text;
    std::string saved;     // the contents on disk
    bool checked = false;  // the temporary file could be made in this request
    bool changed = false;
    std::set<std::string> areas;
  };

  std::map<std::string, File> files_;
};

}  // namespace tessera::robot
