// cp866.h -- letter case in code page 866, the byte encoding of all system texts.
//
// Pure functions, here rather than in support/ because path resolution needs them too.
#pragma once

namespace tessera::platform {

// a-z -> A-Z; 0xA0-0xAF -> 0x80-0x8F; 0xE0-0xEF -> 0x90-0x9F; 0xF1 -> 0xF0.
constexpr unsigned char Cp866Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xA0 && c <= 0xAF) return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xEF) return static_cast<unsigned char>(c - 0x50);
  if (c == 0xF1) return 0xF0;
  return c;
}

// The reverse mapping: A-Z, 0x80-0x8F (+0x20), 0x90-0x9F (+0x50), 0xF0 -> 0xF1.
constexpr unsigned char Cp866Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0x80 && c <= 0x8F) return static_cast<unsigned char>(c + 0x20);
  if (c >= 0x90 && c <= 0x9F) return static_cast<unsigned char>(c + 0x50);
  if (c == 0xF0) return 0xF1;
  return c;
}

}  // namespace tessera::platform
