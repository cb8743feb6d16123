// files_bbs.h -- a stored file's entry put into the FILES.BBS lists of its fileecho.
#pragma once

#include <string_view>

#include "tessera/plugin.h"
#include "toss/files_bbs_index.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// When FILESBBS (setup field 21) names lists: logs "Put description in local files" (mark
// "*") and appends the file's entry (FilesBbsEntry) to `directory` + separator + each name,
// creating a missing list; a list that cannot be opened logs "Error open " + its path
// (mark "!") and is passed over. Then, unless NODUPEFILESBBS is on, every readable list
// loses the later entries of the file (DropLaterEntries), so that an older entry stays and
// the one just appended goes. A list is rewritten only when that changes it; the rewrite
// goes through a temporary file that is synced and renamed, and one that fails logs
// "Unable rewrite " + path (mark "!") and leaves the list as it was. `index` spares the
// pass over lists that hold no older entry of the file.
void PutDescriptionInLists(const TsSetup& setup, std::string_view directory, TicRecord* tic,
                           FilesBbsIndex* index);

}  // namespace tessera::toss
