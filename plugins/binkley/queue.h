// queue.h -- putting lines into flow files, holding them while the link is busy.
//
// A flow file is only written under its link's busy flag. When the flag cannot be taken
// (binkd is in a session with the link) or the flow file cannot be written, the line goes
// to the spool instead of being dropped, and is written at the next call for that link or
// by the next flush (the plug-in flushes at the start and end of every run). The flag is
// held until the spool is rewritten, and a held line already in its flow file (a run that
// stopped in between) is not written again.
#pragma once

#include <string_view>

#include "plugins/binkley/spool.h"

namespace tessera::binkley {

// Queues `entry`: under the link's flag, the lines held earlier for the link are written
// first, then this one. When the link is busy the line is held in the spool at
// `spool_path` and that is logged ("*"). False only when the line could be neither
// written nor held (logged with "!").
bool Queue(std::string_view spool_path, const HeldLine& entry);

// Writes the held lines of every link that is free now and keeps the others; logs what it
// wrote and what is still held.
void FlushSpool(std::string_view spool_path);

}  // namespace tessera::binkley
