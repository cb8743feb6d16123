// jam_records.h -- the on-disk records of a JAM message base.
//
// A base is four files: .jhr (a 1024-byte base header, then one header per message with
// its subfields), .jdt (message texts), .jdx (one 8-byte index record per message number)
// and .jlr (last-read records, which this plug-in creates empty and never touches).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::vellum {

inline constexpr std::size_t kJamBaseHeaderSize = 1024;
inline constexpr std::size_t kJamMessageHeaderSize = 76;
inline constexpr std::size_t kJamIndexSize = 8;
inline constexpr uint32_t kJamNone = 0xFFFFFFFF;  // no CRC, no password, removed index entry
inline constexpr std::string_view kJamSignature{"JAM\0", 4};

// The CRC of JAM: CRC-32 over the text with A-Z lowered, started at all ones and not
// inverted at the end.
uint32_t JamCrc(std::string_view text);

struct JamBaseHeader {
  uint32_t date_created = 0;
  uint32_t mod_counter = 0;
  uint32_t active_messages = 0;
  uint32_t password_crc = kJamNone;
  uint32_t base_number = 1;  // number of the first index record
};
std::string EncodeJamBaseHeader(const JamBaseHeader& header);
// False when `bytes` is shorter than the fixed part or lacks the signature.
bool DecodeJamBaseHeader(std::string_view bytes, JamBaseHeader* out);

// Subfield ids used here.
enum JamSubfieldId : uint16_t {
  kJamOriginAddress = 0,
  kJamDestinationAddress = 1,
  kJamSenderName = 2,
  kJamReceiverName = 3,
  kJamMsgid = 4,
  kJamReplyId = 5,
  kJamSubject = 6,
  kJamPid = 7,
  kJamKludge = 2000,
  kJamSeenBy = 2001,
  kJamPath = 2002,
  kJamFlags = 2003,
};

struct JamSubfield {
  uint16_t id = 0;
  std::string data;
};

struct JamMessageHeader {
  uint32_t times_read = 0;
  uint32_t msgid_crc = kJamNone;
  uint32_t reply_crc = kJamNone;
  uint32_t reply_to = 0, reply_first = 0, reply_next = 0;
  uint32_t date_written = 0, date_received = 0, date_processed = 0;
  uint32_t number = 0;
  uint32_t attribute = 0, attribute2 = 0;
  uint32_t text_offset = 0, text_length = 0;
  uint32_t password_crc = kJamNone;
  uint32_t cost = 0;
  std::vector<JamSubfield> subfields;
};

// Offset of the attribute within a message header, for marking a message deleted.
inline constexpr std::size_t kJamAttributeOffset = 52;

// The fixed part and subfields, with the subfield length computed.
std::string EncodeJamMessageHeader(const JamMessageHeader& header);
// Decodes the 76-byte fixed part; `*subfield_length` is the length of what follows.
// False without the signature or revision 1, or when `bytes` is short.
bool DecodeJamFixedHeader(std::string_view bytes, JamMessageHeader* out, uint32_t* subfield_length);
// Decodes the subfields that follow the fixed part. False when one runs past the end.
bool DecodeJamSubfields(std::string_view bytes, std::vector<JamSubfield>* out);

struct JamIndexRecord {
  uint32_t to_crc = kJamNone;
  uint32_t header_offset = kJamNone;
};
std::string EncodeJamIndexRecord(const JamIndexRecord& record);
JamIndexRecord DecodeJamIndexRecord(std::string_view bytes);  // 8 bytes

}  // namespace tessera::vellum
