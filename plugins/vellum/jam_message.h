// jam_message.h -- a message as JAM keeps it: header subfields and text.
#pragma once

#include <string>

#include "plugins/vellum/jam_records.h"
#include "plugins/vellum/message.h"

namespace tessera::vellum {

// The header (without number, text offset and length) and the text for posting `message`
// in a base of `kind`. Kludge lines of the body become subfields (MSGID, REPLY, PID,
// FLAGS, PATH, others as FTS kludges; INTL, FMPT and TOPT are dropped, the addresses
// being subfields), SEEN-BY lines too; the rest is the text, lines ended with CR. A MSGID
// is made when the body has none. FLAGS words with a JAM bit become that bit.
struct JamPost {
  JamMessageHeader header;
  std::string text;
  uint32_t to_crc = kJamNone;  // for the index record
};
JamPost JamPostFor(const Message& message, MessageKind kind);

// The message of a JAM header and its text: addresses from the address subfields, body
// = kludge lines rebuilt from the subfields, the text lines, then SEEN-BY and PATH lines.
Message MessageFromJam(const JamMessageHeader& header, const std::string& text);

// Local time now as JAM stamps it: seconds since 1970 counting the local clock as UTC.
uint32_t JamNow();

}  // namespace tessera::vellum
