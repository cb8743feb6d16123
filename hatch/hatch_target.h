// hatch_target.h -- the checks before a hatch: the fileecho and its root link.
#pragma once

#include <string>

#include "hatch/hatch_options.h"
#include "tessera/plugin.h"

namespace tessera::hatch {

// Where the files go. The root link, the fileecho's first subscription, is the link the
// hatched files come from as far as the toss is concerned.
struct HatchTarget {
  const TsFileecho* fileecho = nullptr;
  const TsLink* root = nullptr;
};

struct TargetCheck {
  HatchTarget target;
  std::string failure;  // empty when the checks passed
  int exit_code = 0;    // exit_codes.h
};

// The checks in order: a file mask ("Unable find files for hatch!"), an area ("Unable find
// area for hatch!"), a fileecho of that name, letter case ignored ("Unable find fileecho "
// + area), and its first subscription among the links ("Unable find in " + area + " root
// link (uplink)"); the first that fails gives the failure text.
TargetCheck CheckTarget(const TsSetup& setup, const HatchOptions& options);

}  // namespace tessera::hatch
