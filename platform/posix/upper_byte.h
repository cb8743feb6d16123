// upper_byte.h -- CP866 upper case of one byte by table, for the loops over many names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/cp866.h"

namespace tessera::platform::posix {

inline constexpr std::array<unsigned char, 256> kCp866UpperTable = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = Cp866Upper(static_cast<unsigned char>(c));
  return table;
}();

inline unsigned char UpperByte(char c) { return kCp866UpperTable[static_cast<unsigned char>(c)]; }

inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(UpperByte(c));
  return upper;
}

inline bool InUpperCase(std::string_view text) {
  for (char c : text) {
    if (UpperByte(c) != static_cast<unsigned char>(c)) return false;
  }
  return true;
}

}  // namespace tessera::platform::posix
