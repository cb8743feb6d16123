// announce.h -- the ANNOUNCE command: new files of the kept TICs posted as announcements.
#pragma once

#include "announce/announce_host.h"
#include "tessera/plugin.h"

namespace tessera::announce {

// Reads the TICs the toss kept in the announce directory and those still owed from runs
// whose post failed, sorts them by ANNOUNCESORT and posts, for each announce definition in
// configuration order, one message listing the files of the fileecho groups it covers,
// rendered with ANNOUNCE.TPL. Then deletes the TICs read, except that a definition whose
// post failed keeps its files owed (see pending_store.h), so that the next run posts them to
// that definition alone. Without ANNOUNCE.TPL or without definitions nothing is read or
// deleted. Progress goes to the console, events to the log.
void Announce(const TsSetup& setup, AnnounceHost& host);

}  // namespace tessera::announce
