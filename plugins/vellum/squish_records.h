// squish_records.h -- the on-disk records of a Squish message base.
//
// A base is the data file .sqd and the index .sqi beside it (the last-read file .sql
// belongs to the readers and is left alone). The data file starts with the base header;
// the rest is frames, each a frame header and its data: the message header, the control
// information (the kludges, each starting with character 1, ended by a null byte) and
// the text. Frames form two doubly linked chains, the messages in number order and the
// free frames that kills leave for later posts. The index holds one record per message
// in the order of the chain. A message keeps its unique message id (UMSGID) for life;
// its message number is its place in the chain, so kills renumber the later ones.
// Integers are little-endian; offsets are from the start of the data file, 0 for none.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tessera::vellum {

static_assert(std::endian::native == std::endian::little,
              "the records are read and written as they lie in memory");

#pragma pack(push, 1)

struct SquishBaseHeader {
  uint16_t length;  // of this header: 256
  uint16_t reserved1;
  uint32_t messages;       // number of messages
  uint32_t high_message;   // the same as `messages`
  uint32_t skip_messages;  // purge setting: the first ones never purged
  uint32_t high_water;     // UMSGID of the last message a tosser exported
  uint32_t next_uid;       // the UMSGID of the next post
  char base_name[80];
  uint32_t first_frame;  // message chain
  uint32_t last_frame;
  uint32_t first_free;  // free chain
  uint32_t last_free;
  uint32_t end_frame;     // where the next appended frame goes
  uint32_t max_messages;  // purge settings
  uint16_t keep_days;
  uint16_t frame_header_size;  // 28
  uint8_t reserved2[124];
};

struct SquishFrameHeader {
  uint32_t id;  // kSquishFrameId
  uint32_t next_frame;
  uint32_t prev_frame;
  uint32_t frame_length;    // bytes of data the frame has room for, header not counted
  uint32_t message_length;  // bytes of data in use: message header, control info, text
  uint32_t control_length;  // bytes of control information
  uint16_t frame_type;      // kSquishFrame*
  uint16_t reserved;
};

struct SquishNetAddress {
  uint16_t zone, net, node, point;
};

// A date and time as DOS packs them: day (bits 0-4), month (5-8), year - 1980 (9-15);
// then seconds / 2 (0-4), minute (5-10), hour (11-15).
struct SquishStamp {
  uint16_t date;
  uint16_t time;
};

struct SquishMessageHeader {
  uint32_t attributes;  // the stored-message bits, kSquishScanned, kSquishUidValid
  char from[36];
  char to[36];
  char subject[72];
  SquishNetAddress origin;
  SquishNetAddress destination;
  SquishStamp written;
  SquishStamp arrived;
  int16_t utc_offset;
  uint32_t reply_to;
  uint32_t replies[9];
  uint32_t uid;        // valid with kSquishUidValid
  char ftsc_date[20];  // "DD Mon YY  HH:MM:SS"
};

struct SquishIndexRecord {
  uint32_t offset;  // of the message's frame
  uint32_t uid;
  uint32_t hash;  // SquishHash of the addressee, bit 31 set once it was received
};

#pragma pack(pop)

static_assert(sizeof(SquishBaseHeader) == 256, "Squish base header is 256 bytes");
static_assert(sizeof(SquishFrameHeader) == 28, "Squish frame header is 28 bytes");
static_assert(sizeof(SquishNetAddress) == 8, "Squish address is 8 bytes");
static_assert(sizeof(SquishStamp) == 4, "Squish date stamp is 4 bytes");
static_assert(sizeof(SquishMessageHeader) == 238, "Squish message header is 238 bytes");
static_assert(sizeof(SquishIndexRecord) == 12, "Squish index record is 12 bytes");

inline constexpr uint32_t kSquishFrameId = 0xAFAE4453;
inline constexpr uint16_t kSquishFrameNormal = 0;
inline constexpr uint16_t kSquishFrameFree = 1;
inline constexpr uint32_t kSquishScanned = 0x00010000;   // exported by the tosser
inline constexpr uint32_t kSquishUidValid = 0x00020000;  // the header's uid is set
inline constexpr uint32_t kSquishReceivedHash = 0x80000000;

// The hash of the index: over the name in lower case (A-Z only), four bits a character.
uint32_t SquishHash(std::string_view name);

// A record from the bytes at `offset` of `bytes`; false when too few are there.
template <typename Record>
bool DecodeRecord(std::string_view bytes, std::size_t offset, Record* out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(Record)) return false;
  std::memcpy(out, bytes.data() + offset, sizeof(Record));
  return true;
}

template <typename Record>
std::string EncodeRecord(const Record& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof(Record));
}

// A fixed text field: up to its first null byte.
std::string FieldText(const char* field, std::size_t width);
// Fills a fixed text field with `text` cut to width - 1 characters and null bytes.
void SetFieldText(char* field, std::size_t width, std::string_view text);

}  // namespace tessera::vellum
