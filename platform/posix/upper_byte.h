// upper_byte.h -- CP866 upper case of one byte by table, for the loops over many names.
#pragma once

#include <array>

#include "platform/cp866.h"

namespace tessera::platform::posix {

inline constexpr std::array<unsigned char, 256> kCp866UpperTable = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = Cp866Upper(static_cast<unsigned char>(c));
  return table;
}();

inline unsigned char UpperByte(char c) { return kCp866UpperTable[static_cast<unsigned char>(c)]; }

}  // namespace tessera::platform::posix
