// stored_file.h -- what the toss does to a file once it is stored in its fileecho.
#pragma once

#include "tessera/plugin.h"
#include "toss/fileecho_snapshot.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Archive and description processing of the stored file: for now only its end, which
// refreshes the record from the stored file: the CRC when ADD_FILE or COMMENT_ADD is set
// (an archiver may have changed the file), the size when the file can be found. The
// archiver steps and the FILES.BBS lists are still to come.
void ProcessStoredFile(const TsSetup& setup, const FileechoSnapshot& snapshot, TicRecord* tic);

}  // namespace tessera::toss
