// new_fileecho_record.h -- the fileecho record of a fileecho the toss creates.
#pragma once

#include "tessera/plugin.h"
#include "toss/new_fileecho_block.h"

namespace tessera::toss {

// The record CORE.DLL would build from the block on the next run: name, path and description
// as given, the flags parsed from the flag text (support's ParseFileechoFlags, the main
// address as default hatch address), the group letter as the group, and one active
// subscription per link slot whose address has a link record (setup field 26), its mode
// computed from that link's flags. malloc'd like CORE.DLL's records, which disposeconfig
// frees with the rest of the list.
TsFileecho* NewFileechoRecord(const TsSetup& setup, const NewFileechoBlock& block);

}  // namespace tessera::toss
