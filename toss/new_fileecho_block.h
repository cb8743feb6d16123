// new_fileecho_block.h -- the FECHOAREA block the toss appends to TESSERA.CFG for a new fileecho.
#pragma once

#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::toss {

// The values of a fileecho being created, as the block and the in-memory record take them.
struct NewFileechoBlock {
  std::string area;                    // upper case, a single word
  std::string description;             // at most 60 characters, no control characters
  char group = 0;                      // the new-area group's letter; 0 when it has none
  std::string path;                    // the fileecho's directory
  std::string flags;                   // the fileecho flag text, possibly empty
  std::vector<TsStoredAddress> links;  // slot 1 first, each active
};

// The block, each line ended by CR LF, keywords padded with blanks to 10 columns: an empty
// line; "FechoArea " + area; "Desc" and six blanks + the description in double quotes;
// "Group     " + the letter; "Path      " + path; "Flags     " + flags; the "Links" lines
// (support's LinksLines).
std::string BlockText(const NewFileechoBlock& block);

}  // namespace tessera::toss
