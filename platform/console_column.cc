// console_column.cc -- counting the cursor column of written text.
#include "platform/console_column.h"

namespace tessera::platform::console {

int ColumnAfter(int column, std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n' || c == '\r') {
      column = 1;
    } else if (c == '\b') {
      if (column > 1) --column;
    } else if (c == '\t') {
      column = (column - 1) / 8 * 8 + 9;
    } else {
      ++column;
    }
  }
  return column;
}

}  // namespace tessera::platform::console
