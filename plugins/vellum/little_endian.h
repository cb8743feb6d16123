// little_endian.h -- reading and writing the little-endian integers of on-disk records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::vellum {

// Values at `offset` of `bytes`; the caller has checked that the record is long enough.
inline uint16_t Get16(std::string_view bytes, std::size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                               static_cast<uint8_t>(bytes[offset + 1]) << 8);
}
inline uint32_t Get32(std::string_view bytes, std::size_t offset) {
  return static_cast<uint32_t>(Get16(bytes, offset)) |
         static_cast<uint32_t>(Get16(bytes, offset + 2)) << 16;
}

// Writes over the bytes at `offset` of `bytes`, which must already be long enough.
inline void Put16(std::string* bytes, std::size_t offset, uint16_t value) {
  (*bytes)[offset] = static_cast<char>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<char>(value >> 8);
}
inline void Put32(std::string* bytes, std::size_t offset, uint32_t value) {
  Put16(bytes, offset, static_cast<uint16_t>(value & 0xFFFF));
  Put16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

// Appends to the end of `bytes`.
inline void Append16(std::string* bytes, uint16_t value) {
  bytes->append(2, '\0');
  Put16(bytes, bytes->size() - 2, value);
}
inline void Append32(std::string* bytes, uint32_t value) {
  bytes->append(4, '\0');
  Put32(bytes, bytes->size() - 4, value);
}

}  // namespace tessera::vellum
