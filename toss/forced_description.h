// forced_description.h -- the description taken from a description file inside the archive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"
#include "toss/archiver_run.h"

namespace tessera::toss {

// Tries the FILEDESC names (setup field 20) in order: erases work directory + separator +
// name, runs `extract_template` with the name as parameter file on directory + separator +
// `file_name`, reads the extracted file as a description file (support's
// ReadDescriptionFile) and erases it again. Returns the lines of the first description
// file that has any; none: empty. An extracted entry that is not a regular file itself (a
// symbolic link, a directory, a pipe) is never read, so that an archive cannot make the
// toss publish another file: it is logged (mark "!") and erased like the others.
std::vector<std::string> ExtractDescription(const TsSetup& setup, std::string_view extract_template,
                                            std::string_view directory, std::string_view file_name,
                                            const ArchiverRunOptions& options = {});

}  // namespace tessera::toss
