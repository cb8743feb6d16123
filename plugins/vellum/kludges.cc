// kludges.cc -- reading INTL, FMPT and TOPT, and writing them with a MSGID.
#include "plugins/vellum/kludges.h"

#include <cstdint>

#include "plugins/vellum/message_text.h"
#include "plugins/vellum/msgid_serials.h"
#include "support/address.h"
#include "support/text.h"

namespace tessera::vellum {
namespace {

uint16_t PointValue(std::string_view text) {
  int64_t value = support::TextToNumber(support::Trim(text));
  return value > 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

uint16_t ZoneOf(std::string_view text) {
  TsStoredAddress address{};
  return support::ParseAddress(text, &address) ? address.zone : 0;
}

std::string ThreeD(const TsStoredAddress& address) {
  return std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
         std::to_string(address.node);
}

}  // namespace

bool KludgeValue(std::string_view line, std::string_view keyword, std::string* value) {
  if (line.size() < keyword.size() + 1 || line[0] != kKludgeStart) return false;
  if (line.substr(1, keyword.size()) != keyword) return false;
  std::string_view rest = line.substr(1 + keyword.size());
  if (!rest.empty() && rest[0] != ':' && rest[0] != ' ') return false;
  if (!rest.empty()) rest.remove_prefix(1);
  *value = support::Trim(rest);
  return true;
}

void ApplyAddressKludges(const std::vector<std::string>& lines, uint16_t default_zone,
                         TsStoredAddress* from, TsStoredAddress* to) {
  from->zone = to->zone = default_zone;
  from->point = to->point = 0;
  std::string value;
  for (const std::string& line : lines) {
    if (KludgeValue(line, "INTL", &value)) {
      uint16_t to_zone = ZoneOf(support::NthWord(value, 1));
      uint16_t from_zone = ZoneOf(support::NthWord(value, 2));
      if (to_zone != 0) to->zone = to_zone;
      if (from_zone != 0) from->zone = from_zone;
    } else if (KludgeValue(line, "FMPT", &value)) {
      from->point = PointValue(value);
    } else if (KludgeValue(line, "TOPT", &value)) {
      to->point = PointValue(value);
    }
  }
}

std::vector<std::string> KludgesForPost(MessageKind kind, const TsStoredAddress& from,
                                        const TsStoredAddress& to, Msgid msgid) {
  std::vector<std::string> lines;
  const std::string start(1, kKludgeStart);
  if (kind == MessageKind::kNetmail) {
    lines.push_back(start + "INTL " + ThreeD(to) + " " + ThreeD(from));
    if (from.point != 0) lines.push_back(start + "FMPT " + std::to_string(from.point));
    if (to.point != 0) lines.push_back(start + "TOPT " + std::to_string(to.point));
  }
  if (msgid == Msgid::kAdd && from.zone != 0) lines.push_back(start + "MSGID: " + NewMsgid(from));
  return lines;
}

std::string NewMsgid(const TsStoredAddress& from) {
  return FtnAddressText(from, Domain::kAdd) + " " +
         support::Hex8(ProcessSerials().Next(SerialClock()));
}

}  // namespace tessera::vellum
