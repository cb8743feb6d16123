// passthrough.h -- passtrou.dat: the stored files of passthrough fileechos, for PURGE.
#pragma once

#include "tessera/plugin.h"
#include "toss/fileecho_snapshot.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Appends "<FILEECHO> <FILE>" (upper case, CR LF) to home + "/passtrou.dat", creating it
// when missing. False when the file cannot be opened or written: the line is lost and
// PURGE never deletes that file.
bool RecordPassthrough(const TsSetup& setup, const FileechoSnapshot& snapshot,
                       const TicRecord& tic);

// True when passtrou.dat already holds that line (an interrupted toss that wrote it).
bool PassthroughRecorded(const TsSetup& setup, const FileechoSnapshot& snapshot,
                         const TicRecord& tic);

}  // namespace tessera::toss
