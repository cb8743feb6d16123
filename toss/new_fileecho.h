// new_fileecho.h -- creating a fileecho that a TIC from a link names and the system lacks.
#pragma once

#include "tessera/plugin.h"
#include "toss/fileecho_names.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Creates the fileecho of the TIC's area when its from address may have fileechos created:
// appends a FECHOAREA block (BlockText) to home + "TESSERA.CFG", creates the fileecho's
// directory, subscribes the links that asked for the area through forwarded requests and
// takes them out of FORWARD.DAT, and appends the fileecho (NewFileechoRecord) to the setup's
// fileecho list, so that the TIC is tossed into it at once. Refused, with a "!" line and
// false: TESSERA.CFG cannot be opened ("Unable open config file: ..."), no new-area group
// has the from address as uplink ("Uplink don't have parameters for creating new fechoarea
// (NEWAREAGROUP) [...]"), the from address has no link record ("Unknown uplink [...]") or
// its flags lack "+A" ("Uplink [...] don't access for create new fecho"); an area tag that
// could change the configuration (a blank or control character, more than 36 characters)
// or that gives no directory name of its own (empty, ".", "..", a separator); no free
// directory left; TESSERA.CFG not written. The block is written in one piece and synced,
// and FORWARD.DAT only afterwards (through a synced temporary file), so a crash never
// loses a requester. A directory that cannot be created is logged ("Unable create
// directory: ...") and the fileecho is created all the same.
bool CreateFileecho(TsSetup& setup, const TicRecord& tic);

// A run killed between the two leaves forward requests whose requester the fileecho has
// already: they are taken out of the list and FORWARD.DAT ("*" "Forward request of <link>
// for <area> was served already, taken out of FORWARD.DAT"). The toss does this first.
void DropServedForwards(TsSetup& setup, FileechoNames& fileechos);

}  // namespace tessera::toss
