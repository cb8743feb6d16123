// long_description.cc -- an item's long description cut into report lines.
#include "template/long_description.h"

#include <algorithm>

#include "support/text.h"

namespace tessera::templates {
namespace {

// The long description lines joined, each filling whole margins: one filled up to the
// margin, a longer one taken whole with a blank after it so that its last word does not
// run into the next line. `*line_ends` receives where each line ends in the text.
std::string JoinLines(const std::vector<std::string>& lines, std::size_t margin,
                      std::vector<std::size_t>* line_ends) {
  std::string joined;
  for (const std::string& line : lines) {
    std::string text = support::PadRight(support::ControlToBlanks(line), margin);
    if (text.size() > margin && text.back() != ' ') text += ' ';
    joined += text;
    line_ends->push_back(joined.size());
  }
  return joined;
}

}  // namespace

std::vector<std::string> LongDescriptionPieces(const ReportItem& item, std::size_t margin) {
  margin = std::clamp<std::size_t>(margin, 1, support::kMaxText);
  // The joined text is not cut at 255: each piece is at most one margin long, and cutting
  // would lose the lines of a long description beyond the fifth or so.
  std::string joined;
  std::vector<std::size_t> line_ends;
  if (!item.long_desc.empty()) {
    joined = JoinLines(item.long_desc, margin, &line_ends);
  } else if (item.file_desc.size() > margin) {
    joined = support::ControlToBlanks(item.file_desc);
  }
  // Word wrapping shortens pieces, so there may be more pieces than margins in the text.
  std::vector<std::string> pieces;
  std::size_t position = 0;
  while (position < joined.size()) {
    const std::size_t start = position;
    support::WrapPiece(joined, &position, margin);  // moves `position` past the piece
    // The end of a line is a break as good as a blank: a line that fills the margin stays
    // one piece instead of handing its last word on.
    const std::size_t window_end = std::min(start + margin, joined.size());
    for (const std::size_t end : line_ends) {
      if (end > position && end <= window_end) position = end;
    }
    pieces.push_back(joined.substr(start, position - start));
  }
  return pieces;
}

}  // namespace tessera::templates
