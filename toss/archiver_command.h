// archiver_command.h -- an archiver's command line made from its COMPRESS.CFG template.
#pragma once

#include <string>
#include <string_view>

#include "platform/timed_command.h"

namespace tessera::toss {

// The three paths a template can name, as the command should see them (real paths).
struct ArchiverPaths {
  std::string archive;    // @ARCHIVE@ or @A@: the archive being processed
  std::string parameter;  // @FILE@ or @F@: the file added, the comment, the member to extract
  std::string work;       // @TEMP@ or @T@: the work directory
};

// The command interpreter's quoting (platform/timed_command.h).
using platform::ShellQuoted;

// Expands `command_template`: "@" starts a macro word that runs to the next "@" or blank
// (not included) or the end; the word, upper-cased, with "@" appended, is ARCHIVE@ or A@,
// FILE@ or F@, TEMP@ or T@, and is replaced by that path, shell-quoted, so that no name
// from outside can change what the command does. The scan goes on right after the word (a
// terminating "@" starts the next word: @TEMP@FILE gives the work directory followed by
// the parameter file). Any other word is copied as it stands, with its "@". The result is
// not cut.
std::string ExpandArchiverCommand(std::string_view command_template, const ArchiverPaths& paths);

}  // namespace tessera::toss
