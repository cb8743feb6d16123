// compiled_records.h -- the fixed records of the compiled index files (*.CIX).
//
// These layouts are a stored format shared by the configuration reader (which fills a
// FileechoBlock from each FECHOAREA block and builds fileecho records from it) and the
// index files (which store the same blocks). Little-endian, packed, strings length-prefixed
// with zero padding.
#pragma once

#include <cstdint>

#include "tessera/plugin.h"

namespace tessera::core {

inline constexpr uint16_t kIndexVersion = 41425;
inline constexpr int kMaxFileechoLinks = 512;

#pragma pack(push, 1)

// string[n]: a length byte and n bytes of characters.
template <int N>
struct PascalString {
  uint8_t length;
  char text[N];
};

// SETUP.CIX: exactly one record.
struct CompiledSetup {
  uint16_t version;                      // 0
  TsShortAddress addresses[40];          // 2
  PascalString<255> file_desc[20];       // 322
  PascalString<255> files_bbs[20];       // 5442
  PascalString<80> add_file[10];         // 10562
  PascalString<255> directories[15];     // 11372: fields 1-10, 12-16
  PascalString<255> texts[5];            // 15212: fields 31-34 and 35
  uint8_t switches[8];                   // 16492: fields 36-43
  int32_t numbers[5];                    // 16500: fields 44-48
  int16_t cut_messages;                  // 16520
  int16_t main_zone;                     // 16522
  uint8_t ignores;                       // 16524
  uint8_t start_files_bbs;               // 16525
  uint8_t dupe_check;                    // 16526
  int16_t ldesc_margin;                  // 16527
  char default_route_flavour;            // 16529
  PascalString<8> config_crc;            // 16530
};
static_assert(sizeof(CompiledSetup) == 16539);

// One subscription of a FileechoBlock.
struct LinkEntry {
  uint16_t zone, net, node, point;
  PascalString<16> domain;
  uint8_t active;
  char mode;
};
static_assert(sizeof(LinkEntry) == 27);

// FILEECHO.CIX record, and the intermediate form of one FECHOAREA block.
struct FileechoBlock {
  PascalString<36> name;           // 0
  PascalString<255> path;          // 37
  PascalString<255> flags;         // 293: rendering of the fileecho flags
  PascalString<60> description;    // 549
  PascalString<26> group;          // 610
  LinkEntry links[kMaxFileechoLinks];  // 637
};
static_assert(sizeof(FileechoBlock) == 14461);

// The link entries of a block come first, the rest zero. The entries after the 32nd are
// looked at only when the 32nd is in use, so that of a FILEECHO.CIX record, mostly zeros,
// only its first kilobyte and a half is read.
inline constexpr int kFirstLinkEntries = 32;
inline int UsedLinkEntries(const FileechoBlock& block) {
  return block.links[kFirstLinkEntries - 1].zone != 0 ? kMaxFileechoLinks : kFirstLinkEntries;
}

struct DescriptionRecord {  // FELIST.CIX
  PascalString<45> name;
  PascalString<255> description;
};
static_assert(sizeof(DescriptionRecord) == 302);

struct AnnounceRecord {  // ANNOUNCE.CIX
  char base_format;
  PascalString<255> base_path;
  TsShortAddress from;
  PascalString<40> groups;
  PascalString<8> reserved;
  TsShortAddress destination;
};
static_assert(sizeof(AnnounceRecord) == 323);

struct NewAreaRecord {  // NEWAREA.CIX
  TsShortAddress uplink;
  char group;
  PascalString<255> base_path;
  PascalString<255> flags;
  TsShortAddress links[255];
};
static_assert(sizeof(NewAreaRecord) == 2561);

// LINKS.CIX records have the layout of TsLinkCopy (338 bytes).

#pragma pack(pop)

}  // namespace tessera::core
