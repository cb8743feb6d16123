// ascii.h -- whether a text is plain ASCII, which every code page leaves as it is.
#pragma once

#include <string_view>

namespace tessera::platform {

inline bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace tessera::platform
