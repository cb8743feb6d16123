// forced_description.h -- the description taken from a description file inside the archive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"
#include "toss/archiver_run.h"

namespace tessera::toss {

// Takes the description file `name` out of the archive directory + separator +
// `file_name`: erases work directory + separator + name, runs `extract_template` with the
// name as parameter file, reads the extracted file as a description file (support's
// ReadDescriptionFile) and erases it again. Returns its lines; empty when the archive gave
// none or `name` is empty. An extracted entry that is not a regular file itself (a
// symbolic link, a directory, a pipe) is never read, so that an archive cannot make the
// toss publish another file: it is logged (mark "!") and erased like the others.
std::vector<std::string> ExtractDescriptionFile(const TsSetup& setup,
                                                std::string_view extract_template,
                                                std::string_view directory,
                                                std::string_view file_name, std::string_view name,
                                                const ArchiverRunOptions& options = {});

// Tries the FILEDESC names (setup field 20) in order with ExtractDescriptionFile and
// returns the lines of the first description file that has any; none: empty.
std::vector<std::string> ExtractDescription(const TsSetup& setup, std::string_view extract_template,
                                            std::string_view directory, std::string_view file_name,
                                            const ArchiverRunOptions& options = {});

}  // namespace tessera::toss
