// hatch_target.cc -- the checks before a hatch: the fileecho and its root link.
#include "hatch/hatch_target.h"

#include "hatch/exit_codes.h"
#include "support/address.h"
#include "support/link_copy.h"
#include "support/list.h"
#include "toss/fileecho_names.h"

namespace tessera::hatch {
namespace {

// Decides whether a run has somewhere to hatch to. CheckTarget tests the options, then finds the
// fileecho, then its root link, and returns at the first failure. Failed leaves both target
// pointers null, so a caller must look at `failure` before using the target.
TargetCheck Failed(std::string failure, int exit_code) {
  TargetCheck check;
  check.failure = std::move(failure);
  check.exit_code = exit_code;
  return check;
}

// Null when there is no subscription, when the first has no address, or when no link has that
// address; CheckTarget reports all three with the same text. Later subscriptions are not tried.
const TsLink* RootLink(const TsSetup& setup, const TsFileecho& fileecho) {
  if (support::ListCount(fileecho.subscriptions) == 0) return nullptr;
  const auto* first =
      static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, 0));
  if (first->address == nullptr) return nullptr;
  return support::FindLink(setup.links, support::ToStored(*first->address));
}

}  // namespace

TargetCheck CheckTarget(const TsSetup& setup, const HatchOptions& options) {
  if (options.file_mask.empty()) return Failed("Unable find files for hatch!", kExitUsage);
  if (options.area.empty()) return Failed("Unable find area for hatch!", kExitUsage);
  toss::FileechoNames names;
  const TsFileecho* fileecho = names.Find(setup, options.area);
  if (fileecho == nullptr) return Failed("Unable find fileecho " + options.area, kExitNoFileecho);
  const TsLink* root = RootLink(setup, *fileecho);
  if (root == nullptr) {
    return Failed("Unable find in " + options.area + " root link (uplink)", kExitNoFileecho);
  }
  TargetCheck check;
  check.target = {fileecho, root};
  return check;
}

}  // namespace tessera::hatch
