// text_base.h -- a text file that posted messages are appended to, for other tools to use.
//
// Each post appends a separator line, From/To/Subject/Date lines, a rule, the body lines
// without kludge lines, and an empty line; lines end with CR LF. Nothing is read back:
// reads give the end of the base and kills fail.
#pragma once

#include <memory>
#include <string>

#include "plugins/vellum/message_base.h"

namespace tessera::vellum {

std::unique_ptr<MessageBase> NewTextBase(const BaseLocation& location);

// The text one post appends; `date` is the date line's value.
std::string TextBaseEntry(const Message& message, MessageKind kind, const std::string& date);

}  // namespace tessera::vellum
