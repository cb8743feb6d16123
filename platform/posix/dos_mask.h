// dos_mask.h -- DOS-style file masks ("*.TIC", "QZ??????.*"), matched without regard to case.
#pragma once

#include <string_view>

namespace tessera::platform::posix {

// True when `name` matches `mask`: "*" stands for any run of characters, "?" for one
// character, letters compare in CP866 upper case. As on DOS, a trailing ".*" also
// matches a name without extension, so "*.*" and "*" match every name, and a trailing
// "." matches only names without extension ("README." finds README).
bool MatchesDosMask(std::string_view name, std::string_view mask);

}  // namespace tessera::platform::posix
