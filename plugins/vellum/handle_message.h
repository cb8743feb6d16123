// handle_message.h -- moving a message between the 43-byte handle and the base formats.
#pragma once

#include "plugins/vellum/message.h"
#include "tessera/plugin.h"

namespace tessera::vellum {

// The message a post hands over: texts (null ones empty), addresses parsed (zone 0 when
// a text does not parse), body lines (a null item is an empty line).
Message MessageFromHandle(const TsMessage& handle);

// Puts the texts of `message` into the handle as texts given by the plug-in (see
// handle_memory.h); addresses as "zone:net/node.point". With kWithBody also a body list.
enum class Body { kWithout, kWith };
void FillHandle(TsMessage* handle, const Message& message, Body body);

// The addresses a post needs: the sender's always, the addressee's for netmail. False,
// with a log line naming the text, when one does not parse.
bool HasPostAddresses(const TsMessage& handle, const Message& message, MessageKind kind);

}  // namespace tessera::vellum
