// numbers.h -- reading template texts as 32-bit numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessera::templates {

// Leading blanks, an optional sign and decimal digits, nothing else, within the signed
// 32-bit range. Anything else (the empty text too) gives no value.
std::optional<int32_t> ParseNumber(std::string_view text);

// ParseNumber, with -1 for text that is not a number: the templates' rule.
inline int32_t ReadNumber(std::string_view text) { return ParseNumber(text).value_or(-1); }

}  // namespace tessera::templates
