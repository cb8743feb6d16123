// crc32_clmul.h -- the carry-less-multiply CRC-32 kernel for x86 processors that have it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessera::support::crc32_detail {

// True when this build has the kernel and the processor can run it.
bool ClmulAvailable();

// Folds `size` bytes (at least 64, a multiple of 16) into `state`, the inverted running
// CRC (zlib's internal form); returns the new state. Only call when ClmulAvailable().
uint32_t ClmulUpdate(uint32_t state, const unsigned char* data, std::size_t size);

inline constexpr std::size_t kClmulMinimum = 64;

}  // namespace tessera::support::crc32_detail
