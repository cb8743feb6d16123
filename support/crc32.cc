// crc32.cc -- CRC-32 (ISO 3309): slicing-by-8 tables, with the carry-less-multiply kernel
// taking over long blocks where the processor has it.
#include "support/crc32.h"

#include <array>
#include <cstring>
#include <vector>

#include "support/crc32_clmul.h"
#include "support/file_access.h"

namespace tessera::support {
namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n) {
    for (std::size_t t = 1; t < 8; ++t) {
      uint32_t previous = tables[t - 1][n];
      tables[t][n] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

uint32_t Load32(const unsigned char* at) {
  // Byte by byte: the same on every byte order and free of alignment rules.
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Slicing-by-8 over the inverted state.
uint32_t TableUpdate(uint32_t state, const unsigned char* data, std::size_t size) {
  while (size >= 8) {
    uint32_t low = Load32(data) ^ state;
    uint32_t high = Load32(data + 4);
    state = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^
            kTables[5][(low >> 16) & 0xFF] ^ kTables[4][low >> 24] ^
            kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
            kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
    data += 8;
    size -= 8;
  }
  while (size-- > 0) state = (state >> 8) ^ kTables[0][(state ^ *data++) & 0xFF];
  return state;
}

constexpr uint32_t kUnreadable = 0xFFFFFFFFu;
constexpr std::size_t kFileBlock = 65536;

}  // namespace

uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint32_t state = ~crc;
  if (size >= crc32_detail::kClmulMinimum && crc32_detail::ClmulAvailable()) {
    std::size_t bulk = size & ~std::size_t{15};
    state = crc32_detail::ClmulUpdate(state, bytes, bulk);
    bytes += bulk;
    size -= bulk;
  }
  return ~TableUpdate(state, bytes, size);
}

uint32_t TextCrc32(std::string_view text) { return Crc32Update(0, text.data(), text.size()); }

// The file is opened as a record file of one-byte records, like every read of the layer.
// Platforms that report a sharing conflict at open would retry here; POSIX opens do not.
uint32_t FileCrc32(std::string_view path) {
  RecordFile file;
  if (!OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRead, path, &file)) return kUnreadable;
  std::vector<unsigned char> block(kFileBlock);
  uint32_t crc = 0;
  bool failed = false;
  for (;;) {
    int64_t got = file.ReadRecords(block.data(), static_cast<int64_t>(block.size()));
    if (got < 0) failed = true;
    if (got <= 0) break;
    crc = Crc32Update(crc, block.data(), static_cast<std::size_t>(got));
  }
  CloseRecords(DeleteAfter::kNo, &file);
  return failed ? kUnreadable : crc;
}

}  // namespace tessera::support
