// spinner.h -- the progress spinner drawn at column 65 while a long step works.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessera::shell {

// The frame that call number `call` (0-based) shows: ten frames in turn, the eleventh
// call showing the first again.
std::string_view SpinnerFrame(uint32_t call);

// Advances the spinner shared by every caller. On a terminal it draws "[" and the next
// frame at column 65 in attribute 7 and puts cursor and attribute back; without a
// terminal it draws nothing.
void AdvanceSpinner();

}  // namespace tessera::shell
