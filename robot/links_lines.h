// links_lines.h -- a fileecho's subscribers written as "Links" lines of its block.
#pragma once

#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::robot {

// The subscribers in their order, each written relative to the one before it (the first in
// full, so that the block never depends on the lines before it), a paused one with "-" in
// front, separated by blanks. Whenever the text passes 100 characters it becomes a line
// "Links     " + text and collection starts again; the rest forms the last line. No line
// for a fileecho without subscribers (support/links_lines.h). Leaves the previous address
// of the address helpers at the last subscriber.
std::vector<std::string> LinksLines(const TsFileecho& fileecho);

}  // namespace tessera::robot
