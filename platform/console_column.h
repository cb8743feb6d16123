// console_column.h -- the cursor column that text written from a column leaves (internal
// to platform/: each OS's console counts it where it cannot ask the console).
#pragma once

#include <string_view>

namespace tessera::platform::console {

// Column (1-based) after `bytes` written from `column`: a line end or carriage return goes
// back to 1, a backspace one left, a tab to the next multiple of 8 plus 1.
int ColumnAfter(int column, std::string_view bytes);

}  // namespace tessera::platform::console
