// message_base.cc -- choosing the base format from the handle's type letters.
#include "plugins/vellum/message_base.h"

#include "platform/fs.h"
#include "plugins/vellum/attributes.h"
#include "plugins/vellum/jam_base.h"
#include "plugins/vellum/msg_directory.h"
#include "plugins/vellum/squish_base.h"
#include "plugins/vellum/text_base.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::vellum {
namespace {

char Letter(const TsMessage& handle, int index) {
  if (handle.base_type[0] < index) return '\0';
  char c = static_cast<char>(handle.base_type[index]);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void LogUnknownType(const std::string& letters, const std::string& path) {
  support::Log('!', "VELLUM.DLL: Unknown message base type \"" + letters + "\" for " + path);
}

}  // namespace

std::unique_ptr<MessageBase> OpenBase(const TsMessage& handle, int32_t* error) {
  *error = kPostUnsupportedBase;
  std::string letters;
  if (handle.base_type[0] >= 2) letters = {Letter(handle, 1), Letter(handle, 2)};
  BaseLocation location;
  if (handle.directory != nullptr) {
    location.path = support::RemoveTrailingSeparator(platform::NativeSeparators(handle.directory));
  }
  location.main_zone = static_cast<uint16_t>(handle.main_zone);
  if (letters.empty() || (letters[0] != 'N' && letters[0] != 'E')) {
    LogUnknownType(letters, location.path);
    return nullptr;
  }
  location.kind = KindOf(handle);
  if (letters[1] != 'F' && letters[1] != 'J' && letters[1] != 'S' && letters[1] != 'T') {
    LogUnknownType(letters, location.path);
    return nullptr;
  }
  if (location.path.empty()) {  // no area configured: nothing to read, no log line
    *error = kPostNoBase;
    return nullptr;
  }
  *error = kPostOk;
  if (letters[1] == 'F') return NewMsgDirectory(location);
  if (letters[1] == 'J') return NewJamBase(location);
  if (letters[1] == 'S') return NewSquishBase(location);
  return NewTextBase(location);
}

MessageKind KindOf(const TsMessage& handle) {
  return Letter(handle, 1) == 'E' ? MessageKind::kEchomail : MessageKind::kNetmail;
}

bool PostIsLocal(const Message& message) { return !HasWord(message.attributes, "RCV"); }

}  // namespace tessera::vellum
