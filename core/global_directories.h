// global_directories.h -- the directory and file keywords of TESSERA.CFG (LOG to FILEECHO).
#pragma once

#include "core/parse_context.h"

namespace tessera::core {

// LOG: the log directory (setup field 9), created; in index mode the stored value wins.
void ReadLogDirectory(ParseContext& context);

// ANNOUNCEDIR, NETMAIL, INBOUND, PLUGINSDIR, TEMPLATEDIR, BADLOG, NEWFECHOLOG, OUTBOUND,
// OUTTICS, BADDIR, DUPEDIR, TEMP (and the work directory) and FILEECHO, in this order,
// each created when given, with its message and fallback when it cannot be.
void ReadDirectories(ParseContext& context);

}  // namespace tessera::core
