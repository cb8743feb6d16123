// squish_message.h -- a message as a Squish frame holds it: message header, control
// information and text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "plugins/vellum/message.h"
#include "plugins/vellum/squish_records.h"

namespace tessera::vellum {

// The data of the frame that posts `message` in a base of `kind` under `uid`, written at
// `now`. The message header takes the names, subject and 4D addresses (so INTL, FMPT and
// TOPT lines are dropped), the stored-message attribute bits and the UMSGID; the kludge
// lines in front of the text become the control information, with a MSGID made when the
// body has none; the rest is the text (lines ended with CR, echomail with its tear and
// origin lines, a null byte last).
struct SquishFrameData {
  std::string bytes;
  uint32_t control_length = 0;
  uint32_t hash = 0;  // for the index record
};
SquishFrameData SquishFrameFor(const Message& message, MessageKind kind, uint32_t uid,
                               const platform::LocalTime& now);

// The header texts, addresses (zone 0 read as `main_zone`; no addressee for echomail) and
// attribute words of a message header.
Message MessageFromSquishHeader(const SquishMessageHeader& header, MessageKind kind,
                                uint16_t main_zone);

// Appends the body: each kludge of the control information as a line of its own, then
// the lines of the text.
void AddSquishBody(std::string_view control, std::string_view text, Message* message);

// `time` packed as DOS dates are.
SquishStamp SquishStampOf(const platform::LocalTime& time);

}  // namespace tessera::vellum
