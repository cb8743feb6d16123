// outgoing_message.cc -- a netmail the robot composes and posts.
#include "robot/outgoing_message.h"

#include <cstdlib>
#include <string>

#include "support/list.h"

namespace tessera::robot {
namespace {

// Body lines are never null pointers, so that any plug-in may read each as a text.
char* BodyLine(std::string_view text) {
  // The view need not end in a zero byte, so one extra byte is allocated for it. An empty text
  // thus becomes a one-byte empty string.
  char* line = static_cast<char*>(std::malloc(text.size() + 1));
  if (line == nullptr) std::abort();
  text.copy(line, text.size());
  line[text.size()] = '\0';
  return line;
}

}  // namespace

OutgoingMessage::OutgoingMessage(const TsSetup& setup) {
  // The path is copied, so the destructor can free it like the other texts without touching the
  // setup.
  handle_.directory = support::CopyText(setup.netmail_reply);
  handle_.base_type[0] = 2;
  handle_.base_type[1] = 'N';
  handle_.base_type[2] = 'F';
  handle_.main_zone = setup.main_zone;
  handle_.body = support::NewList();
}

OutgoingMessage::~OutgoingMessage() {
  // Texts that were not set are still null from the zeroed handle, and free accepts null. The
  // braces copy the pointers, so no reference is bound to a packed field.
  for (char* text : {handle_.directory, handle_.from_name, handle_.from_address, handle_.to_address,
                     handle_.to_name, handle_.subject, handle_.attributes}) {
    std::free(text);
  }
  support::DisposeList(handle_.body, nullptr);
}

// The old text is freed before the new one is copied, so `text` must not point into `old`. The
// caller has to store the result, since its old pointer is dead; that is what lets a setter be
// called twice without a leak.
char* OutgoingMessage::Replaced(char* old, std::string_view text) {
  std::free(old);
  return support::CopyText(text.data(), static_cast<int64_t>(text.size()));
}

OutgoingMessage& OutgoingMessage::From(std::string_view name, std::string_view address) {
  handle_.from_name = Replaced(handle_.from_name, name);
  handle_.from_address = Replaced(handle_.from_address, address);
  return *this;
}

OutgoingMessage& OutgoingMessage::To(std::string_view name, std::string_view address) {
  handle_.to_name = Replaced(handle_.to_name, name);
  handle_.to_address = Replaced(handle_.to_address, address);
  return *this;
}

OutgoingMessage& OutgoingMessage::Subject(std::string_view subject) {
  handle_.subject = Replaced(handle_.subject, subject);
  return *this;
}

OutgoingMessage& OutgoingMessage::Attributes(std::string_view attributes) {
  handle_.attributes = Replaced(handle_.attributes, attributes);
  return *this;
}

OutgoingMessage& OutgoingMessage::Notice() {
  handle_.notice = 1;
  handle_.notice2 = 1;
  return *this;
}

// Unlike the setters above, which replace, each call adds to the body, so the order of the calls
// is the order of the lines.
OutgoingMessage& OutgoingMessage::Line(std::string_view text) {
  support::ListAppend(handle_.body, BodyLine(text));
  return *this;
}

// The result is kept aside because the handle is disposed of after a failed post as well, and the
// caller still needs to learn how the post went.
int32_t OutgoingMessage::Post(RobotHost& host) {
  const int32_t result = host.PostMessage(&handle_);
  host.DisposeMessage(&handle_);
  return result;
}

}  // namespace tessera::robot
