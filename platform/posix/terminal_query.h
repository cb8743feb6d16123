// terminal_query.h -- asking the terminal where its cursor is.
#pragma once

namespace tessera::platform::posix {

// Cursor position (1-based) as the terminal on standard input/output reports it.
// False when there is no terminal or it does not answer in time.
bool QueryCursor(int* row, int* column);

}  // namespace tessera::platform::posix
