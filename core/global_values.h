// global_values.h -- the value keywords of TESSERA.CFG: marks, addresses, numbers, switches, lists.
#pragma once

#include "core/parse_context.h"

namespace tessera::core {

// LOGCHARS (field 35); in index mode the stored value wins and is checked more strictly.
void ReadLogChars(ParseContext& context);

// ADDRESS (field 17). Without any address the run cannot go on: logs "Unable get main
// address! Program stoped!" and ends the process with exit code 250.
void ReadAddresses(ParseContext& context);

// MAXWAITFILE to DUPECHECK in their order: numbers, switches, mailer mode, ignores, the
// added and comment files, robot names, description and FILES.BBS names and formats.
void ReadValues(ParseContext& context);

// ANNOUNCESORT (field 33): the last non-empty rest of its lines, upper case.
void ReadAnnounceSort(ParseContext& context);

// CUTMESSAGES (field 49).
void ReadCutMessages(ParseContext& context);

// DEFAULTNODEFLAGS, DEFAULTNODEGROUPS and DEFAULTROUTEFLAGS: the default link flags of
// the library state, their rendering (field 55) and the route flavour (field 57).
void ReadLinkDefaults(ParseContext& context);

}  // namespace tessera::core
