// message_text.cc -- splitting and joining message lines, address texts and echomail tails.
#include "plugins/vellum/message_text.h"

#include "support/address.h"

namespace tessera::vellum {
namespace {

constexpr std::string_view kOriginStart = " * Origin: ";
constexpr std::size_t kOriginWidth = 79;

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::string line;
  bool after_cr = false;
  for (char c : text) {
    if (c == '\n' && after_cr) {
      after_cr = false;
      continue;
    }
    after_cr = c == '\r';
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\r';
  }
  return text;
}

std::string FtnAddressText(const TsStoredAddress& address, Domain domain) {
  if (address.zone == 0) return "";
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  std::string domain_name = support::DomainOf(address);
  if (domain == Domain::kAdd && !domain_name.empty()) text += "@" + domain_name;
  return text;
}

void AddEchomailTail(std::vector<std::string>* lines, std::string_view origin_name,
                     const TsStoredAddress& from) {
  std::size_t last = lines->size();
  while (last > 0 && (*lines)[last - 1].empty()) --last;
  if (last > 0 && (*lines)[last - 1].starts_with(kOriginStart)) return;
  std::string address = " (" + FtnAddressText(from) + ")";
  std::size_t room = kOriginWidth - kOriginStart.size() - address.size();
  bool has_tear = last > 0 && (*lines)[last - 1].starts_with("---");
  if (!has_tear) lines->push_back("--- Tessera");
  lines->push_back(std::string(kOriginStart) + std::string(origin_name.substr(0, room)) + address);
}

}  // namespace tessera::vellum
