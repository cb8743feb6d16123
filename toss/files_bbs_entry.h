// files_bbs_entry.h -- the lines that describe a stored file in a FILES.BBS list.
#pragma once

#include <string>
#include <vector>

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

inline constexpr const char* kAutomaticDescription = "Description automatically added by Tessera";

// Upper-cases the record's file name and, when it has neither a long description nor a
// description, gives it the description "Description automatically added by Tessera".
// Then returns the entry: with a long description, the entry line made (FORMATFILESBBS,
// setup field 34) from the size, the first long-description line and the file name,
// followed by every further line after STARTFILESBBS blanks; otherwise the entry line of
// the size, the description and the file name. Without FORMATFILESBBS the entry line is the
// file name, a blank and the description. Control characters of the texts become blanks and
// every line is cut to 255 characters, so that no value can start a line of its own.
std::vector<std::string> FilesBbsEntry(const TsSetup& setup, TicRecord* tic);

}  // namespace tessera::toss
