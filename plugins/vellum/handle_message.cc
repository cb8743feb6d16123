// handle_message.cc -- reading a handle into a message and filling a handle from one.
#include "plugins/vellum/handle_message.h"

#include <string>

#include "plugins/vellum/handle_memory.h"
#include "support/address.h"
#include "support/log_sink.h"

namespace tessera::vellum {
namespace {

std::string TextOf(const char* text) { return text == nullptr ? std::string() : text; }

TsStoredAddress AddressOf(const char* text) {
  TsStoredAddress address{};
  if (text == nullptr || !support::ParseAddress(text, &address)) address = TsStoredAddress{};
  return address;
}

bool CheckAddress(const TsStoredAddress& address, const char* text, const char* role) {
  if (address.zone != 0) return true;
  support::Log('!', std::string("VELLUM.DLL: Cannot post: bad ") + role + " address \"" +
                        TextOf(text) + "\"");
  return false;
}

}  // namespace

Message MessageFromHandle(const TsMessage& handle) {
  Message message;
  message.from_name = TextOf(handle.from_name);
  message.to_name = TextOf(handle.to_name);
  message.subject = TextOf(handle.subject);
  message.attributes = TextOf(handle.attributes);
  message.from = AddressOf(handle.from_address);
  message.to = AddressOf(handle.to_address);
  const TsList* body = handle.body;
  if (body != nullptr) {
    for (int32_t i = 0; i < body->count; ++i)
      message.body.push_back(TextOf(static_cast<const char*>(body->items[i])));
  }
  return message;
}

void FillHandle(TsMessage* handle, const Message& message, Body body) {
  handle->from_name = GiveText(handle, message.from_name);
  handle->from_address = GiveText(handle, support::PrintAddress(message.from));
  handle->to_address = GiveText(handle, support::PrintAddress(message.to));
  handle->to_name = GiveText(handle, message.to_name);
  handle->subject = GiveText(handle, message.subject);
  handle->attributes = GiveText(handle, message.attributes);
  if (body == Body::kWith) handle->body = GiveBody(handle, message.body);
}

bool HasPostAddresses(const TsMessage& handle, const Message& message, MessageKind kind) {
  if (!CheckAddress(message.from, handle.from_address, "from")) return false;
  return kind == MessageKind::kEchomail || CheckAddress(message.to, handle.to_address, "to");
}

}  // namespace tessera::vellum
