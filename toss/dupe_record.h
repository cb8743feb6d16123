// dupe_record.h -- one record of the duplicate base TESSERA.DUP, on disk and in memory.
//
// TESSERA.DUP is a plain sequence of 851-byte records, oldest first. Every field is its
// characters followed by zero bytes; the check value is the CRC-32 of the 255 bytes of the
// file-name field as stored, in 8 upper-case hexadecimal digits, written but never
// verified.
#pragma once

#include <string>
#include <string_view>

namespace tessera::toss {

#pragma pack(push, 1)
struct DupeRecord {
  char file_name[255];
  char area[48];  // an area name longer than this is cut
  char crc[8];
  char sender[255];  // the from address printed with point; empty when absent
  char reserved[255];
  char date[22];  // short date stamp of the moment the record was made
  char check_value[8];
};
#pragma pack(pop)
static_assert(sizeof(DupeRecord) == 851, "a duplicate record is 851 bytes");

// A record as texts: each field's characters with the zero bytes left out,
// except the CRC and the check value, which keep all 8 bytes.
struct DupeEntry {
  std::string file_name;
  std::string area;
  std::string crc;
  std::string sender;
  std::string reserved;
  std::string date;
  std::string check_value;
};

DupeEntry EntryOf(const DupeRecord& record);
DupeRecord RecordOf(const DupeEntry& entry);

// A new entry of these values, each cut to its field, with its check value.
DupeEntry NewDupeEntry(std::string_view file_name, std::string_view area, std::string_view crc,
                       std::string_view sender, std::string_view date);

}  // namespace tessera::toss
