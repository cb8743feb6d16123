// long_description.h -- an item's long description cut into report lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "template/report_item.h"

namespace tessera::templates {

// The texts of @longdesc1@, @longdesc2@, ... for `item` with the long-description margin
// `margin` (1 to 255; other values are brought into that range). The lines of the long
// description, each filled with blanks up to the margin, or else a description longer
// than the margin, are joined and cut by word wrapping (the end of a line counting as a
// break) into as many pieces as it takes to place the whole text. Control characters
// become blanks. Empty when the item has no long description and its description fits
// the margin.
std::vector<std::string> LongDescriptionPieces(const ReportItem& item, std::size_t margin);

}  // namespace tessera::templates
