// msg_directory.h -- a directory of *.MSG stored messages, one file per message.
//
// Messages are the files "<number>.msg" (any case when reading; written in lower case,
// which is what tossers on case-sensitive systems look for). Reading starts at 1.msg; a
// post takes the highest number plus one, but at least 2: tossers keep their highwater
// mark in 1.msg and never export it. A message written anew right after its kill keeps
// its number (not 1).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "plugins/vellum/message_base.h"

namespace tessera::vellum {

std::unique_ptr<MessageBase> NewMsgDirectory(const BaseLocation& location);

// The stored-message file of `message` in a base of `kind` (header, kludges, body, the
// closing null byte), as a post writes it; `date` is the header's date text.
std::string StoredMessageFile(const Message& message, MessageKind kind, const std::string& date);

// Decodes a stored-message file into `out` (addresses completed from the kludges with
// `main_zone`). False when the file is shorter than its header.
bool ParseStoredMessageFile(std::string_view bytes, MessageKind kind, uint16_t main_zone,
                            Message* out);

}  // namespace tessera::vellum
