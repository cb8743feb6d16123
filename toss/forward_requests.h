// forward_requests.h -- the forwarded requests a new fileecho serves (FORWARD.DAT).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"
#include "toss/new_fileecho_block.h"

namespace tessera::toss {

// The forward entries (setup field 30) whose Area is `area` (upper case), in list order, and
// what they give `block`: each requester with an address takes the next link slot (while
// there are fewer than 512), and one whose Flag holds "-0" while block->flags does not turns
// the flags into " -0" (the group's other flags go). Entries for which no slot was left stay
// in the list; the others are returned, to be taken out once the fileecho is written.
std::vector<TsForward*> ServeForwardRequests(const TsSetup& setup, std::string_view area,
                                             NewFileechoBlock* block);

}  // namespace tessera::toss
