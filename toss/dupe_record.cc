// dupe_record.cc -- one record of the duplicate base, on disk and in memory.
#include "toss/dupe_record.h"

#include <algorithm>
#include <cstring>

#include "support/crc32.h"
#include "support/text.h"

namespace tessera::toss {
namespace {

template <std::size_t N>
std::string Characters(const char (&field)[N]) {
  std::string text;
  for (char c : field) {
    if (c != '\0') text += c;
  }
  return text;
}

template <std::size_t N>
std::string AllBytes(const char (&field)[N]) {
  return std::string(field, N);
}

// `text` cut to the field, the rest of the field zero.
template <std::size_t N>
void Fill(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  // A record's missing text is a view without data, which memcpy must not be given.
  if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), N));
}

}  // namespace

DupeEntry EntryOf(const DupeRecord& record) {
  return DupeEntry{Characters(record.file_name), Characters(record.area),
                   AllBytes(record.crc),         Characters(record.sender),
                   Characters(record.reserved),  Characters(record.date),
                   AllBytes(record.check_value)};
}

DupeRecord RecordOf(const DupeEntry& entry) {
  DupeRecord record;
  Fill(record.file_name, entry.file_name);
  Fill(record.area, entry.area);
  Fill(record.crc, entry.crc);
  Fill(record.sender, entry.sender);
  Fill(record.reserved, entry.reserved);
  Fill(record.date, entry.date);
  Fill(record.check_value, entry.check_value);
  return record;
}

DupeEntry NewDupeEntry(std::string_view file_name, std::string_view area, std::string_view crc,
                       std::string_view sender, std::string_view date) {
  DupeRecord record;
  Fill(record.file_name, file_name);
  Fill(record.area, area);
  Fill(record.crc, crc);
  Fill(record.sender, sender);
  Fill(record.reserved, "");
  Fill(record.date, date);
  Fill(record.check_value,
       support::Hex8(support::Crc32Update(0, record.file_name, sizeof record.file_name)));
  return EntryOf(record);
}

}  // namespace tessera::toss
