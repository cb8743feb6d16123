// squish_base.h -- a Squish message base: the base name without extension, .sqd and .sqi
// beside it.
//
// A message's number in the handle is its UMSGID, which a kill does not change: killed
// messages leave gaps, and a scan goes on from where it was. A post takes the next
// UMSGID and the end of the chain, in the first free frame with room for it, else in a
// frame appended to the data file; a message written anew right after its kill goes back
// under its UMSGID and to its place in the chain. The high-water mark is the tosser's and
// stays as it is, so that the tosser still exports what is posted. A missing base is
// created on the first post. The base is locked while it is read (shared) and changed
// (exclusive); a damaged one is read as far as it is sound, never written, and logged.
#pragma once

#include <memory>

#include "plugins/vellum/message_base.h"

namespace tessera::vellum {

std::unique_ptr<MessageBase> NewSquishBase(const BaseLocation& location);

}  // namespace tessera::vellum
