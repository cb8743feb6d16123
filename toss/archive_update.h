// archive_update.h -- changing a stored archive (ADD, COMMENT_ADD) without risking the file.
#pragma once

#include <cstdint>
#include <string_view>

#include "tessera/plugin.h"
#include "toss/archiver_run.h"

namespace tessera::toss {

// Runs the archiver command `command_template` with `parameter` (RunArchiver) on a copy of
// directory + separator + `file_name` made in a folder of its own inside the work directory
// (setup field 8), and puts the changed copy in the place of the stored file only when the
// archiver ended with status 0, so that a failing, hanging or killed archiver never leaves
// a damaged file in the fileecho. The folder is removed afterwards. Returns whether the
// stored file was changed; every failure is logged with mark "!" (no work directory, the
// copy not made, the archiver failed, the changed copy not put in place).
bool UpdateStoredArchive(const TsSetup& setup, std::string_view command_template,
                         std::string_view parameter, std::string_view directory,
                         std::string_view file_name, const ArchiverRunOptions& options = {});

}  // namespace tessera::toss
