// message_base.h -- the operations every base format offers, and opening the handle's base.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugins/vellum/message.h"
#include "tessera/plugin.h"

namespace tessera::vellum {

class MessageBase {
 public:
  virtual ~MessageBase() = default;
  // Reads message `number` with its body: kReadDone, kReadGap (no such message, also a
  // deleted or unreadable one) or kReadEnd (past the highest number).
  virtual int32_t Read(int32_t number, Message* out) = 0;
  // The same without the body, for a base that can read a header alone.
  virtual int32_t ReadHeader(int32_t number, Message* out) { return Read(number, out); }
  // The lowest number at or above `number` that holds a message, or -1 when none does.
  virtual int32_t FirstFrom(int32_t number) = 0;
  // Deletes message `number`. False (with a log line) when it could not be deleted.
  virtual bool Kill(int32_t number) = 0;
  // Adds `message` under the next free number: kPostOk or a PostError.
  virtual int32_t Post(const Message& message) = 0;
  // Writes `message` anew under `number`, which a kill has just freed, so that a scan going
  // on from there does not meet it again; a base that cannot reuse the number (or finds it
  // taken) posts under the next free one.
  virtual int32_t Rewrite(int32_t /*number*/, const Message& message) { return Post(message); }
  // Whether a post needs parsed addresses (sender, and addressee for netmail).
  virtual bool NeedsAddresses() const { return true; }
};

// Where a base is and what it holds, as the handle gives it.
struct BaseLocation {
  std::string path;  // directory, JAM or Squish base name without extension, or text file
  MessageKind kind = MessageKind::kNetmail;
  uint16_t main_zone = 0;
};

// The base the handle names (path at 0, type at 4, main zone at 37). Null for an unknown
// type (with a log line) and for a missing path (without one: a scan of an unconfigured
// area just ends); `*error` then tells which.
std::unique_ptr<MessageBase> OpenBase(const TsMessage& handle, int32_t* error);

// What the handle's type letter (offset 4) says the base holds: E echomail, else netmail.
MessageKind KindOf(const TsMessage& handle);

// Whether a post is local and unsent: every post but a received message written anew
// (one whose attributes carry RCV), which keeps its attributes as they are, so that a
// tosser never sends a link's own request back to it.
bool PostIsLocal(const Message& message);

}  // namespace tessera::vellum
