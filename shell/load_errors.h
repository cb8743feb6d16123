// load_errors.h -- the texts logged for a plug-in library that fails to load.
#pragma once

#include <string_view>

namespace tessera::shell {

// Text for the value a failed library load returns (0 on every platform we build for:
// "System was out of memory, ..."); "Unknown Error. Send Message to author, please." for
// values without a text of their own.
std::string_view LoadErrorText(int value);

}  // namespace tessera::shell
