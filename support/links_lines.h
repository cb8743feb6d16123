// links_lines.h -- the "Links" lines of a fileecho block, as the robot and the toss write them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::support {

// The addresses of `links` with a zone, in order, each written relative to the one before it
// (PrintRelative; the first in full, so that the block never depends on the lines before
// it), one whose flag is 0 (a paused subscription) with "-" in front, separated by blanks.
// Whenever the text passes 100 characters it becomes a line "Links     " + text and
// collection starts again; the rest forms the last line. No line without an address. Leaves
// the previous address of the address helpers at the last one.
std::vector<std::string> LinksLines(std::span<const TsStoredAddress> links);

}  // namespace tessera::support
