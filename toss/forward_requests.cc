// forward_requests.cc -- the forwarded requests a new fileecho serves (FORWARD.DAT).
#include "toss/forward_requests.h"

#include "support/list.h"
#include "toss/fileecho_snapshot.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Goes through the forward entries once, adds links and flags to the block, and returns the served
// entries as pointers into the setup's list, which it leaves unchanged.
std::vector<TsForward*> ServeForwardRequests(const TsSetup& setup, std::string_view area,
                                             NewFileechoBlock* block) {
  std::vector<TsForward*> served;
  for (int32_t i = 0; i < support::ListCount(setup.forwards); ++i) {
    auto* forward = static_cast<TsForward*>(support::ListItem(setup.forwards, i));
    if (forward == nullptr || TextOf(forward->second) != area) continue;
    const TsStoredAddress requester = forward->address;
    if (requester.zone != 0) {
      // With the slots full the entry is skipped before its flags are looked at, so it has no
      // effect. A requester with zone 0 needs no slot and is still served.
      if (block->links.size() >= static_cast<size_t>(kLinkSlots)) continue;
      TsStoredAddress slot = requester;
      slot.flag = 1;
      block->links.push_back(slot);
    }
    if (TextOf(forward->fourth).find("-0") != std::string_view::npos &&
        block->flags.find("-0") == std::string::npos) {
      block->flags = " -0";
    }
    served.push_back(forward);
  }
  return served;
}

}  // namespace tessera::toss
