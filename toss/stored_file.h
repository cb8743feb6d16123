// stored_file.h -- what the toss does to a file once it is stored in its fileecho: ADD_FILE,
// COMMENT_ADD, the forced description, FILES.BBS, the record refreshed.
#pragma once

#include "tessera/plugin.h"
#include "toss/archiver_run.h"
#include "toss/fileecho_snapshot.h"
#include "toss/files_bbs_index.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// What the processing keeps across the files of a run.
struct StoredFileWork {
  FilesBbsIndex files_bbs;
  ArchiverRunOptions archiver;
};

// Processes snapshot path + separator + the record's file, in this order:
// 1. When ADD_FILE, COMMENT_ADD, FORCEDESC or FILEDESC is set, the archive type is detected
//    (one archiver step) and logged "Archive Type: " + name (mark "*").
// 2. With a usable type: "Add file(s) to archive" (mark "*") and its ADD command once per
//    ADD_FILE entry; "Add comment to archive" (mark "*") and its COMMENT_ADD command with
//    the COMMENT_ADD file. Both change the stored file only when the archiver succeeds
//    (UpdateStoredArchive).
// 3. With a usable type that has an EXTRACT command, FORCEDESC on and FILEDESC names: "Get
//    force description" (mark "*"); the lines of the first description file found replace
//    the record's long description (its description stays).
// 4. The record is refreshed from the stored file as it is now: the CRC when ADD_FILE or
//    COMMENT_ADD is set, the size when the file can be found; so the description lists and
//    the TICs for the links show the file as it is.
// 5. The entry goes into the FILES.BBS lists (PutDescriptionInLists).
void ProcessStoredFile(const TsSetup& setup, const FileechoSnapshot& snapshot, TicRecord* tic,
                       StoredFileWork* work);

}  // namespace tessera::toss
