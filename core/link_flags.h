// link_flags.h -- link flag tokens ("+A-L5+S10...") of NODE lines and DEFAULTNODEFLAGS.
#pragma once

#include <string>
#include <string_view>

#include "support/flag_texts.h"
#include "tessera/plugin.h"

namespace tessera::core {

// The built-in defaults: every field 0 except N = 1, no default group.
TsLinkFlags BuiltInLinkFlags();

// Applies every flag token found in `text` to `*flags`, which holds the starting values
// (the default link flags). Tokens are substrings in any order; for a pair the minus form
// wins. A level token (+L/-L, +S/-S, +W/-W, +O) without digits sets its field to 0 and
// logs its "!" message. The default group is left as it is.
void ParseLinkFlags(std::string_view text, TsLinkFlags* flags);

// The rendering (support/flag_texts.h). Parsing it gives the same flags back (the default
// group excepted).
using support::RenderLinkFlags;

}  // namespace tessera::core
