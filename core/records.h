// records.h -- allocation and disposal of the configuration records that CORE.DLL owns.
//
// Records are malloc'd (like the lists of support/list.h) so that every deliverable frees
// them with one allocator, or, for the kinds a large node has by the ten thousand and
// programs never take out of their lists (configuration lines, fileechos, description
// entries), built in bulk in the library's record arena (record_arena.h). Each Dispose*
// accepts nullptr and frees the texts, addresses and sub-lists the record owns, then the
// record; the disposers of those kinds leave a record in the arena to it, but still
// release its lists (with what a program added to them).
#pragma once

#include <cstdlib>

#include "tessera/plugin.h"

namespace tessera::core {

// A zero-filled malloc'd record of type T.
template <typename T>
T* NewRecord() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// A heap copy of `address` (support::CopyAddress), or nullptr when `address` is null.
TsAddress* CopyAddressOrNull(const TsAddress* address);

void DisposeLink(void* link);
void DisposeSubscription(void* subscription);
void DisposeFileecho(void* fileecho);
void DisposeNewAreaGroup(void* group);
void DisposeUplink(void* uplink);
void DisposeAnnounce(void* announce);
void DisposeDescription(void* description);
void DisposeForward(void* forward);
void DisposeHatch(void* hatch);
void DisposeArchiver(void* archiver);
void DisposeConfigLine(void* line);

}  // namespace tessera::core
