// jam_base.h -- a JAM message base: the base name without extension, four files beside it.
//
// Message numbers are the base number of the base header plus the index record's
// position. A post appends text, header and index record and then updates the base
// header (active count, modification counter); a missing base is created first. A kill
// marks the header deleted, leaving a gap in the numbers; its index record stays.
#pragma once

#include <memory>

#include "plugins/vellum/message_base.h"

namespace tessera::vellum {

std::unique_ptr<MessageBase> NewJamBase(const BaseLocation& location);

}  // namespace tessera::vellum
