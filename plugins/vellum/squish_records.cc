// squish_records.cc -- the index hash and the fixed text fields of Squish records.
#include "plugins/vellum/squish_records.h"

namespace tessera::vellum {

uint32_t SquishHash(std::string_view name) {
  uint32_t hash = 0;
  for (char c : name) {
    uint8_t byte = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    hash = (hash << 4) + byte;
    // The format's own variant of the ELF hash: the top bits are or-ed back in.
    uint32_t top = hash & 0xF0000000u;
    if (top != 0) hash |= top | (top >> 24);
  }
  return hash & 0x7FFFFFFFu;
}

std::string FieldText(const char* field, std::size_t width) {
  std::string_view text(field, width);
  return std::string(text.substr(0, text.find('\0')));
}

void SetFieldText(char* field, std::size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::string_view kept = text.substr(0, width - 1);
  std::memcpy(field, kept.data(), kept.size());
}

}  // namespace tessera::vellum
