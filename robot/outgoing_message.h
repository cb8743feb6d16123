// outgoing_message.h -- a netmail the robot composes and posts: refusals, forwards, replies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "robot/robot_host.h"
#include "tessera/plugin.h"

namespace tessera::robot {

// A message handle whose texts and body list belong to the robot. It starts in the reply
// netmail area of `setup` with type "NF" and the main zone; the destructor frees what the
// robot put into it.
class OutgoingMessage {
 public:
  explicit OutgoingMessage(const TsSetup& setup);
  ~OutgoingMessage();
  OutgoingMessage(const OutgoingMessage&) = delete;
  OutgoingMessage& operator=(const OutgoingMessage&) = delete;

  OutgoingMessage& From(std::string_view name, std::string_view address);
  OutgoingMessage& To(std::string_view name, std::string_view address);
  OutgoingMessage& Subject(std::string_view subject);
  OutgoingMessage& Attributes(std::string_view attributes);
  // Sets both option bytes, as notices and forward requests carry them.
  OutgoingMessage& Notice();
  // Appends a body line; an empty text is an empty line.
  OutgoingMessage& Line(std::string_view text);

  bool HasArea() const { return handle_.directory != nullptr; }
  // postmessage, then disposemessage; the result of postmessage (0 is success).
  int32_t Post(RobotHost& host);

 private:
  // The handle is packed: its fields are assigned, never reached through a pointer.
  static char* Replaced(char* old, std::string_view text);

  TsMessage handle_{};
};

}  // namespace tessera::robot
