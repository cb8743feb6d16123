// long_description.cc -- an item's long description cut into report lines.
#include "template/long_description.h"

#include <algorithm>

#include "support/text.h"

namespace tessera::templates {

std::vector<std::string> LongDescriptionPieces(const ReportItem& item, std::size_t margin) {
  margin = std::clamp<std::size_t>(margin, 1, support::kMaxText);
  // The joined text is not cut at 255: each piece is at most one margin long, and cutting
  // would lose the lines of a long description beyond the fifth or so.
  std::string joined;
  if (!item.long_desc.empty()) {
    for (const std::string& line : item.long_desc) {
      joined += support::PadRight(support::ControlToBlanks(line), margin);
    }
  } else if (item.file_desc.size() > margin) {
    joined = support::ControlToBlanks(item.file_desc);
  }
  const std::size_t count = (joined.size() + margin - 1) / margin;
  std::vector<std::string> pieces;
  std::size_t position = 0;
  for (std::size_t i = 0; i < count; ++i) {
    pieces.push_back(support::WrapPiece(joined, &position, margin));
  }
  return pieces;
}

}  // namespace tessera::templates
