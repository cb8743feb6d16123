// status_mark.h -- the "[ OK ]" style status word at column 65 that ends a console line.
#pragma once

#include <string_view>

namespace tessera::shell {

enum class Outcome { kSuccess, kFailure };

// Column of status marks and of the progress spinner.
inline constexpr int kStatusColumn = 65;

// At column 65 of the current console line: "[ " in attribute 7, `word` in 10 (success)
// or 12 (failure), " ]" in 7; then ends the line and restores the previous attribute.
void StatusMark(std::string_view word, Outcome outcome);

}  // namespace tessera::shell
