// index_fields.h -- filling and reading the fields of index records that are not PascalStrings.
#pragma once

#include <string>
#include <string_view>

#include "core/pascal_string.h"
#include "support/address.h"
#include "tessera/plugin.h"

namespace tessera::core {

// A record text as a view; null is the empty text.
inline std::string_view TextOf(const char* text) {
  return text == nullptr ? std::string_view("") : text;
}

// The uint8_t[n + 1] string[n] fields of the public records (TsLinkCopy, TsSetup).
template <std::size_t M>
void AssignPascal(uint8_t (&field)[M], std::string_view text) {
  AssignPascal(reinterpret_cast<PascalString<M - 1>*>(field), text);
}
template <std::size_t M>
std::string_view PascalText(const uint8_t (&field)[M]) {
  return PascalText(*reinterpret_cast<const PascalString<M - 1>*>(field));
}

// Short address of an address object; all zero for null.
inline TsShortAddress ShortOf(const TsAddress* address) {
  return address == nullptr ? TsShortAddress{} : support::ToShort(*address);
}

}  // namespace tessera::core
