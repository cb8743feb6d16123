// archiver_command.cc -- an archiver's command line made from its COMPRESS.CFG template.
#include "toss/archiver_command.h"

#include "support/text.h"

namespace tessera::toss {
namespace {

// The path a macro word (upper-cased, "@" appended) stands for, or nullptr.
const std::string* MacroPath(const std::string& key, const ArchiverPaths& paths) {
  if (key == "ARCHIVE@" || key == "A@") return &paths.archive;
  if (key == "FILE@" || key == "F@") return &paths.parameter;
  if (key == "TEMP@" || key == "T@") return &paths.work;
  return nullptr;
}

}  // namespace

std::string ExpandArchiverCommand(std::string_view command_template, const ArchiverPaths& paths) {
  std::string command;
  size_t i = 0;
  while (i < command_template.size()) {
    if (command_template[i] != '@') {
      command += command_template[i++];
      continue;
    }
    size_t end = command_template.find_first_of("@ ", i + 1);
    if (end == std::string_view::npos) end = command_template.size();
    std::string_view word = command_template.substr(i + 1, end - i - 1);
    const std::string* path = MacroPath(support::Upper(word) + "@", paths);
    if (path != nullptr) {
      command += ShellQuoted(*path);
    } else {
      command += '@';
      command += word;
    }
    i = end;
  }
  return command;
}

}  // namespace tessera::toss
