// stored_message.cc -- encoding and decoding the stored-message header.
#include "plugins/vellum/stored_message.h"

#include <cstdio>

#include "plugins/vellum/little_endian.h"
#include "support/dates.h"

namespace tessera::vellum {
namespace {

constexpr std::size_t kFromName = 0, kToName = 36, kSubject = 72, kDate = 144;
constexpr std::size_t kNameWidth = 36, kSubjectWidth = 72, kDateWidth = 20;
constexpr std::size_t kWords = 164;  // first of the thirteen 16-bit fields

std::string FieldText(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::string_view field = bytes.substr(offset, width);
  return std::string(field.substr(0, field.find('\0')));
}

void PutText(std::string* bytes, std::size_t offset, std::size_t width, std::string_view text) {
  std::string_view kept = text.substr(0, width - 1);
  bytes->replace(offset, kept.size(), kept);
}

}  // namespace

bool DecodeStoredHeader(std::string_view bytes, StoredHeader* out) {
  if (bytes.size() < kStoredHeaderSize) return false;
  out->from_name = FieldText(bytes, kFromName, kNameWidth);
  out->to_name = FieldText(bytes, kToName, kNameWidth);
  out->subject = FieldText(bytes, kSubject, kSubjectWidth);
  out->date = FieldText(bytes, kDate, kDateWidth);
  uint16_t* words[] = {&out->times_read, &out->dest_node,  &out->orig_node, &out->cost,
                       &out->orig_net,   &out->dest_net,   &out->dest_zone, &out->orig_zone,
                       &out->dest_point, &out->orig_point, &out->reply_to,  &out->attribute,
                       &out->next_reply};
  std::size_t offset = kWords;
  for (uint16_t* word : words) {
    *word = Get16(bytes, offset);
    offset += 2;
  }
  return true;
}

std::string EncodeStoredHeader(const StoredHeader& header) {
  std::string bytes(kStoredHeaderSize, '\0');
  PutText(&bytes, kFromName, kNameWidth, header.from_name);
  PutText(&bytes, kToName, kNameWidth, header.to_name);
  PutText(&bytes, kSubject, kSubjectWidth, header.subject);
  PutText(&bytes, kDate, kDateWidth, header.date);
  const uint16_t words[] = {
      header.times_read, header.dest_node, header.orig_node, header.cost,       header.orig_net,
      header.dest_net,   header.dest_zone, header.orig_zone, header.dest_point, header.orig_point,
      header.reply_to,   header.attribute, header.next_reply};
  std::size_t offset = kWords;
  for (uint16_t word : words) {
    Put16(&bytes, offset, word);
    offset += 2;
  }
  return bytes;
}

std::string StoredDate(const platform::LocalTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d %.3s %02d  %02d:%02d:%02d", time.day % 100,
                std::string(support::MonthName(time.month)).c_str(), time.year % 100,
                time.hour % 100, time.minute % 100, time.second % 100);
  return text;
}

}  // namespace tessera::vellum
