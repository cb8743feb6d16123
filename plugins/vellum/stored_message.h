// stored_message.h -- the 190-byte header of a *.MSG stored message.
//
// Layout (little-endian words): from name 36, to name 36, subject 72, date text 20, then
// times read, destination node, origin node, cost, origin net, destination net,
// destination zone, origin zone, destination point, origin point, reply-to, attribute,
// next reply; the null-terminated text follows at offset 190.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tessera::vellum {

inline constexpr std::size_t kStoredHeaderSize = 190;

struct StoredHeader {
  std::string from_name;  // at most 35 characters are kept on writing
  std::string to_name;    // at most 35
  std::string subject;    // at most 71
  std::string date;       // at most 19: "20 Dec 26  21:38:22"
  uint16_t times_read = 0;
  uint16_t dest_node = 0, orig_node = 0;
  uint16_t cost = 0;
  uint16_t orig_net = 0, dest_net = 0;
  uint16_t dest_zone = 0, orig_zone = 0;
  uint16_t dest_point = 0, orig_point = 0;
  uint16_t reply_to = 0;
  uint16_t attribute = 0;
  uint16_t next_reply = 0;
};

// Decodes the first 190 bytes of `bytes`. False when fewer are given. Text fields end at
// their first null byte or at the end of the field.
bool DecodeStoredHeader(std::string_view bytes, StoredHeader* out);
// The 190 bytes of `header`; texts longer than their field are cut, leaving a null byte.
std::string EncodeStoredHeader(const StoredHeader& header);

// The date text of a stored message: "DD Mon YY  HH:MM:SS".
std::string StoredDate(const platform::LocalTime& time);

}  // namespace tessera::vellum
