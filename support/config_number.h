// config_number.h -- the integers of the configuration files.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessera::support {

// Leading blanks, an optional sign, then decimal digits, or "$" and hexadecimal digits,
// and nothing else. False for an empty text, any other character or a value beyond
// 64 bits. Callers store the value in their field's width (higher bits dropped).
bool ParseConfigNumber(std::string_view text, int64_t* value);

}  // namespace tessera::support
