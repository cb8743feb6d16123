// pascal_string.h -- reading and filling the length-prefixed strings of compiled records.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/compiled_records.h"

namespace tessera::core {

// The characters of `s` (a length byte beyond N is read as N).
template <int N>
std::string_view PascalText(const PascalString<N>& s) {
  return std::string_view(s.text, std::min<std::size_t>(s.length, N));
}

// Stores `text` cut to N characters; the unused bytes become zero.
template <int N>
void AssignPascal(PascalString<N>* s, std::string_view text) {
  std::size_t length = std::min<std::size_t>(text.size(), N);
  std::memset(s->text, 0, N);
  std::memcpy(s->text, text.data(), length);
  s->length = static_cast<uint8_t>(length);
}

}  // namespace tessera::core
