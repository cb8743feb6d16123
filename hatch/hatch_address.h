// hatch_address.h -- the address a hatched file comes from: the fileecho's -P flag.
#pragma once

#include <string_view>

#include "tessera/plugin.h"

namespace tessera::hatch {

// The rest of the first word of the fileecho's rendered flags `flags` that begins with
// "-P" (letter case ignored), parsed as an address into `*out`. Without such a word,
// `fallback` (the main address, every fileecho's default hatch address). False when the
// rest holds "-" or is not an address.
bool HatchAddressFromFlags(std::string_view flags, const TsStoredAddress& fallback,
                           TsStoredAddress* out);

}  // namespace tessera::hatch
