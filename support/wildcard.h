// wildcard.h -- the file-name wildcard match used for fileecho masks.
#pragma once

#include <string_view>

namespace tessera::support {

// True when `name` matches `pattern`. Either empty: false. "*" matches every name; a
// pattern without "*" and "?" must equal the name. Otherwise the pattern is walked with
// a position in the name:
// - "*" at the end of the pattern matches the rest of the name;
// - "*" followed by "." jumps to the name's first "." (its end when it has none), and
//   another "*" jumps to the next "." from the name position (or the end);
// - "?" takes any one character (nothing at the end of the name);
// - "." at the end of the name matches, as a name without extension has an empty one;
// - another character must equal the name's character, checked only while the name is
//   at least as long as the pattern position (a name shorter than the pattern does not
//   fail on the pattern's tail).
// Letter case counts. A name with characters left over after the pattern is rejected.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace tessera::support
