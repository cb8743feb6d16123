// new_fileecho_block.cc -- the FECHOAREA block the toss appends to TESSERA.CFG.
#include "toss/new_fileecho_block.h"

#include "support/links_lines.h"

namespace tessera::toss {
namespace {

// Renders a NewFileechoBlock as configuration text, line ends included, ready to be appended as it
// is.
constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::string BlockText(const NewFileechoBlock& block) {
  // The leading line end also closes a last configuration line that has none.
  std::string text = kLineEnd;
  text += "FechoArea " + block.area + kLineEnd;
  text += "Desc      \"" + block.description + "\"" + kLineEnd;
  // A group of 0 leaves the value empty instead of putting a NUL byte into the text.
  text +=
      "Group     " + (block.group != 0 ? std::string(1, block.group) : std::string()) + kLineEnd;
  text += "Path      " + block.path + kLineEnd;
  text += "Flags     " + block.flags + kLineEnd;
  for (const std::string& line : support::LinksLines(block.links)) text += line + kLineEnd;
  return text;
}

}  // namespace tessera::toss
