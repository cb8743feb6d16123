// announce_line.cc -- one ANNOUNCE line into an announce definition.
#include <string>

#include "core/config_definitions.h"
#include "core/messages.h"
#include "core/records.h"
#include "support/address.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::core {
namespace {

constexpr std::size_t kMaxGroups = 40;

uint8_t BaseFormat(char c) {
  switch (c) {
    case 'F': case 'M': return 1;
    case 'S': case '$': return 2;
    case 'J': case '#': return 3;
    case 'H': case '@': return 4;
    case 'U': case '&': return 5;
    default: return 0;  // "T", "%", "D" and every other character
  }
}

bool ParseOrReport(const std::string& word, const char* message, TsStoredAddress* address) {
  if (support::ParseAddress(word, address) && address->zone != 0) return true;
  Log('?', "CORE.DLL: " + word);
  Log('!', message);
  return false;
}

}  // namespace

TsAnnounce* ParseAnnounceLine(std::string_view rest) {
  support::Words words(rest);
  std::string base = words.First();
  TsStoredAddress from{};
  if (!ParseOrReport(words.Next(), "CORE.DLL: From Address in Announce to bad, area skipped!", &from)) {
    return nullptr;
  }
  std::string groups = words.Next().substr(0, kMaxGroups);
  std::string destination_word = words.Next();
  TsStoredAddress destination{};
  if (!destination_word.empty() &&
      !ParseOrReport(destination_word, "CORE.DLL: Destination Address in Announce to bad, area skipped!",
                     &destination)) {
    return nullptr;
  }
  auto* announce = NewRecord<TsAnnounce>();
  announce->base_format = BaseFormat(base.empty() ? 0 : base[0]);
  announce->base_path = support::CopyText(base.empty() ? "" : base.c_str() + 1);
  announce->from = support::NewAddress(from);
  announce->groups = support::CopyText(groups.empty() ? "*" : groups.c_str());
  announce->destination = destination_word.empty() ? nullptr : support::NewAddress(destination);
  return announce;
}

}  // namespace tessera::core
