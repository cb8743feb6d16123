// tic_record.h -- the TIC record: what one TIC file says, as the toss and the hooks see it.
//
// The record is a packed C layout because the toss hooks receive its fields in place:
// bytes 40..351 of the toss status record are these fields, pointers shared and not
// copied (ShareTicFields). Texts, address objects, lists and their items are malloc'd
// through support/ so that any deliverable can free them; a null text is the empty text.
// List items are never null: an empty long-description line is an empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

#pragma pack(push, 1)
struct TicRecord {
  char* area;                // upper case
  char* area_description;    // case kept
  TsAddress* origin;         // null when absent
  TsAddress* from;           // null when absent
  char* file;                // upper case
  int32_t size;              // of the file in the inbound
  char* description;         // the first DESC line, case kept
  TsList* long_description;  // char*
  TsAddress* destination;    // null when absent
  TsList* path;              // TsPathEntry*, in file order
  TsList* seen_by;           // TsAddress*, in file order
  char* replaces;            // upper case
  TsString255 crc;           // in practice 8 upper-case hexadecimal digits
  char* password;            // upper case
  char* created;             // never filled by the reader
};
#pragma pack(pop)

// The record is the status record's run of fields from `area` to `created`.
static_assert(sizeof(TicRecord) ==
              offsetof(TsTossStatus, created) + sizeof(char*) - offsetof(TsTossStatus, area));
static_assert(offsetof(TicRecord, crc) ==
              offsetof(TsTossStatus, crc) - offsetof(TsTossStatus, area));
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(TicRecord) == 312, "the TIC record fills offsets 40..351");
#endif

// IGNORES bits of the setup record that change how TICs are read, written and checked.
inline constexpr uint8_t kIgnoreSize = 1;
inline constexpr uint8_t kIgnoreCrc = 2;
inline constexpr uint8_t kIgnoreLdesc = 16;

// Frees the record with everything it owns; accepts nullptr.
void DisposeTicRecord(TicRecord* tic);
struct TicRecordDeleter {
  void operator()(TicRecord* tic) const { DisposeTicRecord(tic); }
};
using TicPtr = std::unique_ptr<TicRecord, TicRecordDeleter>;

// An all-empty record (no texts, no addresses, no lists).
TicPtr NewTicRecord();

// Puts the record's fields into `status` (offsets 40..351) as they are: the status then
// points at the record's texts, addresses and lists, which stay the record's.
void ShareTicFields(const TicRecord& tic, TsTossStatus* status);

// The CRC text, and storing one (cut to 255 characters).
std::string_view CrcText(const TicRecord& tic);
void SetCrcText(TicRecord* tic, std::string_view crc);

// A record text as a view; null is the empty text.
inline std::string_view TextOf(const char* text) {
  return text == nullptr ? std::string_view() : text;
}

// An address object printed with point (9:999/68.0); empty for null.
std::string PrintedAddress(const TsAddress* address);

// Frees `old` and returns a copy of `value` (null for an empty value), to be stored in its
// place: `tic->area = ReplaceText(tic->area, value)`. (The fields of packed records are
// assigned, never reached through a pointer, which could be misaligned.)
char* ReplaceText(char* old, std::string_view value);
// Frees `old` and returns a new address object of `address`.
TsAddress* ReplaceAddress(TsAddress* old, const TsStoredAddress& address);
// Appends a copy of `text` to a list of texts; the item is never null.
void AppendText(TsList* list, std::string_view text);

}  // namespace tessera::toss
