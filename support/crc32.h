// crc32.h -- CRC-32 of ISO 3309 / ITU-T V.42 (the zip and zlib CRC) of texts and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessera::support {

// Continues a CRC over `size` bytes. Start with 0 and feed the result back in for the
// next block; the value after the last block is the CRC (zlib's crc32() convention).
uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t size);

// The CRC-32 of the bytes of `text` (0 for an empty text).
uint32_t TextCrc32(std::string_view text);

// The CRC-32 of a file's contents. Never fails: a file that cannot be opened or read
// gives 0xFFFFFFFF, an empty file 0. Compare Hex8() of it with what a TIC says.
uint32_t FileCrc32(std::string_view path);

}  // namespace tessera::support
