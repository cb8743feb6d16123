// pascal_field.h -- the string[n] fields of the public records (a length byte, then n bytes).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessera::support {

// The characters of a string[N - 1] field (a length byte beyond N - 1 is read as N - 1).
template <std::size_t N>
std::string_view PascalField(const uint8_t (&field)[N]) {
  return std::string_view(reinterpret_cast<const char*>(field + 1),
                          std::min<std::size_t>(field[0], N - 1));
}

// Stores `text` cut to N - 1 characters; the unused bytes become zero.
template <std::size_t N>
void SetPascalField(uint8_t (&field)[N], std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), N - 1);
  std::memset(field, 0, N);
  if (length > 0) std::memcpy(field + 1, text.data(), length);
  field[0] = static_cast<uint8_t>(length);
}

}  // namespace tessera::support
