// hatch_address.cc -- the address a hatched file comes from: the fileecho's -P flag.
#include "hatch/hatch_address.h"

#include <string>

#include "support/address.h"
#include "support/text.h"

namespace tessera::hatch {

bool HatchAddressFromFlags(std::string_view flags, const TsStoredAddress& fallback,
                           TsStoredAddress* out) {
  const std::string upper = support::Upper(flags);
  for (int n = 1;; ++n) {
    const std::string word = support::NthWord(upper, n);
    if (word.empty()) break;
    if (!word.starts_with("-P")) continue;
    const std::string rest = word.substr(2);
    return rest.find('-') == std::string::npos && support::ParseAddress(rest, out);
  }
  *out = fallback;
  return true;
}

}  // namespace tessera::hatch
