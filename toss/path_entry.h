// path_entry.h -- one PATH line of a TIC, taken apart and put back together.
#pragma once

#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

// The path entry of a whole PATH line: the address of the second word (all zero when it
// does not parse), the third word as time, words 4 to 8 joined by single blanks as date
// (a word the line lacks adds nothing), and word 9 either as UTC (when it contains
// "UTC") or, followed by the rest of the raw line from its separating blank, as rest.
// Words 2 to 9 are upper case; the rest keeps its case. A malloc'd record.
TsPathEntry* ParsePathEntry(std::string_view line);

// Frees a path entry and its texts; accepts nullptr. Usable as an ItemDisposer.
void DisposePathEntry(void* entry);

// address + " " + time + " " + date + " " + UTC + " " + rest, absent parts as empty texts
// (so an entry without UTC and rest ends in two blanks).
std::string FormatPathEntry(const TsPathEntry& entry);

// An address as TIC lines print it: with ".point" only when the point is not 0; empty
// for zone 0.
std::string PrintTicAddress(const TsStoredAddress& address);

}  // namespace tessera::toss
