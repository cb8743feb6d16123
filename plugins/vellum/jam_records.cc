// jam_records.cc -- encoding and decoding the JAM base header, message headers and index.
#include "plugins/vellum/jam_records.h"

#include "plugins/vellum/little_endian.h"
#include "support/crc32.h"

namespace tessera::vellum {
namespace {

constexpr uint16_t kJamRevision = 1;
constexpr std::size_t kSubfieldHead = 8;  // id, reserved id, length

}  // namespace

uint32_t JamCrc(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The zip CRC inverts before and after; JAM's only before.
  return ~support::Crc32Update(0, lowered.data(), lowered.size());
}

std::string EncodeJamBaseHeader(const JamBaseHeader& header) {
  std::string bytes(kJamSignature);
  Append32(&bytes, header.date_created);
  Append32(&bytes, header.mod_counter);
  Append32(&bytes, header.active_messages);
  Append32(&bytes, header.password_crc);
  Append32(&bytes, header.base_number);
  bytes.resize(kJamBaseHeaderSize, '\0');
  return bytes;
}

bool DecodeJamBaseHeader(std::string_view bytes, JamBaseHeader* out) {
  if (bytes.size() < 24 || bytes.substr(0, 4) != kJamSignature) return false;
  out->date_created = Get32(bytes, 4);
  out->mod_counter = Get32(bytes, 8);
  out->active_messages = Get32(bytes, 12);
  out->password_crc = Get32(bytes, 16);
  out->base_number = Get32(bytes, 20);
  return true;
}

std::string EncodeJamMessageHeader(const JamMessageHeader& header) {
  std::string subfields;
  for (const JamSubfield& field : header.subfields) {
    Append16(&subfields, field.id);
    Append16(&subfields, 0);
    Append32(&subfields, static_cast<uint32_t>(field.data.size()));
    subfields += field.data;
  }
  std::string bytes(kJamSignature);
  Append16(&bytes, kJamRevision);
  Append16(&bytes, 0);
  const uint32_t values[] = {static_cast<uint32_t>(subfields.size()),
                             header.times_read,
                             header.msgid_crc,
                             header.reply_crc,
                             header.reply_to,
                             header.reply_first,
                             header.reply_next,
                             header.date_written,
                             header.date_received,
                             header.date_processed,
                             header.number,
                             header.attribute,
                             header.attribute2,
                             header.text_offset,
                             header.text_length,
                             header.password_crc,
                             header.cost};
  for (uint32_t value : values) Append32(&bytes, value);
  return bytes + subfields;
}

bool DecodeJamFixedHeader(std::string_view bytes, JamMessageHeader* out,
                          uint32_t* subfield_length) {
  if (bytes.size() < kJamMessageHeaderSize || bytes.substr(0, 4) != kJamSignature ||
      Get16(bytes, 4) != kJamRevision) {
    return false;
  }
  *subfield_length = Get32(bytes, 8);
  uint32_t* values[] = {
      &out->times_read,     &out->msgid_crc,   &out->reply_crc,    &out->reply_to,
      &out->reply_first,    &out->reply_next,  &out->date_written, &out->date_received,
      &out->date_processed, &out->number,      &out->attribute,    &out->attribute2,
      &out->text_offset,    &out->text_length, &out->password_crc, &out->cost};
  std::size_t offset = 12;
  for (uint32_t* value : values) {
    *value = Get32(bytes, offset);
    offset += 4;
  }
  return true;
}

bool DecodeJamSubfields(std::string_view bytes, std::vector<JamSubfield>* out) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    if (bytes.size() - offset < kSubfieldHead) return false;
    uint32_t length = Get32(bytes, offset + 4);
    if (bytes.size() - offset - kSubfieldHead < length) return false;
    out->push_back(
        {Get16(bytes, offset), std::string(bytes.substr(offset + kSubfieldHead, length))});
    offset += kSubfieldHead + length;
  }
  return true;
}

std::string EncodeJamIndexRecord(const JamIndexRecord& record) {
  std::string bytes;
  Append32(&bytes, record.to_crc);
  Append32(&bytes, record.header_offset);
  return bytes;
}

JamIndexRecord DecodeJamIndexRecord(std::string_view bytes) {
  return {Get32(bytes, 0), Get32(bytes, 4)};
}

}  // namespace tessera::vellum
