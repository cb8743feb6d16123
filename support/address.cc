// address.cc -- FTN address parsing, printing and the address forms.
#include "support/address.h"

#include <cstdlib>
#include <cstring>

#include "support/list.h"

namespace tessera::support {
namespace {

constexpr std::size_t kMaxDomain = 16;
constexpr std::size_t kNotFound = std::string_view::npos;

// Gathers the decimal digits among text[begin, end), other characters skipped, into a
// 16-bit number. Returns how many digits there were, or -1 when the number is too big.
int GatherNumber(std::string_view text, std::size_t begin, std::size_t end, uint16_t* out) {
  uint32_t value = 0;
  int digits = 0;
  for (std::size_t i = begin; i < end && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    ++digits;
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    if (value > 65535) return -1;
  }
  *out = static_cast<uint16_t>(value);
  return digits;
}

void SetDomain(std::string_view domain, TsStoredAddress* out) {
  domain = domain.substr(0, kMaxDomain);
  out->domain[0] = static_cast<uint8_t>(domain.size());
  if (!domain.empty()) std::memcpy(out->domain + 1, domain.data(), domain.size());
}

bool ParseInto(std::string_view text, TsStoredAddress* out) {
  if (text.empty() || text == ";") return false;
  std::size_t at = text.find('@');
  std::string_view domain;
  if (at != kNotFound) {
    domain = text.substr(at + 1);
    domain = domain.substr(0, domain.find('.'));
  }
  // Positions below are 0-based: a ":" at index 1..5 has 1..5 characters before it.
  std::size_t colon = text.find(':');
  if (colon == kNotFound || colon < 1 || colon > 5) return false;
  if (GatherNumber(text, 0, colon, &out->zone) <= 0 || out->zone == 0) return false;

  std::size_t slash = text.find('/');
  if (slash == kNotFound || slash > 11 || slash < colon) return false;
  if (GatherNumber(text, colon + 1, slash, &out->net) <= 0) return false;

  std::size_t node_end = text.find('.');
  if (node_end == kNotFound) node_end = at;
  if (node_end == kNotFound) node_end = text.size();
  if (node_end <= slash) return false;
  if (GatherNumber(text, slash + 1, node_end, &out->node) <= 0) return false;

  out->point = 0;
  // No digits give point 0; a "." inside the domain (after the "@") starts no point.
  bool dot_in_domain = at != kNotFound && at < node_end;
  if (node_end < text.size() && node_end != at && !dot_in_domain) {
    std::size_t point_end = at == kNotFound ? text.size() : at;
    if (GatherNumber(text, node_end + 1, point_end, &out->point) < 0) return false;
  }
  SetDomain(domain, out);
  out->flag = 1;
  return true;
}

TsStoredAddress g_previous{};

std::string FullText(const TsStoredAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

}  // namespace

bool ParseAddress(std::string_view text, TsStoredAddress* out) {
  TsStoredAddress parsed{};
  bool ok = ParseInto(text, &parsed);
  *out = ok ? parsed : TsStoredAddress{};
  return ok;
}

std::string PrintAddress(const TsStoredAddress& address) {
  if (address.zone == 0) return std::string();
  std::string text = FullText(address);
  TsStoredAddress check{};
  return ParseAddress(text, &check) ? text : std::string();
}

std::string PrintAddress(const TsAddress& address) { return PrintAddress(ToStored(address)); }
std::string PrintAddress(const TsShortAddress& address) { return PrintAddress(ToStored(address)); }


TsStoredAddress ToStored(const TsShortAddress& address) {
  TsStoredAddress stored{};
  stored.zone = address.zone;
  stored.net = address.net;
  stored.node = address.node;
  stored.point = address.point;
  stored.flag = address.zone != 0 ? 1 : 0;
  return stored;
}

TsShortAddress ToShort(const TsStoredAddress& address) {
  return TsShortAddress{address.zone, address.net, address.node, address.point};
}

TsShortAddress ToShort(const TsAddress& address) {
  return TsShortAddress{address.zone, address.net, address.node, address.point};
}

TsStoredAddress ToStored(const TsAddress& address) {
  TsStoredAddress stored = ToStored(ToShort(address));
  if (address.domain != nullptr) SetDomain(address.domain, &stored);
  stored.flag = address.flag;
  return stored;
}

std::string DomainOf(const TsStoredAddress& address) {
  std::size_t length = address.domain[0] > kMaxDomain ? kMaxDomain : address.domain[0];
  return std::string(reinterpret_cast<const char*>(address.domain + 1), length);
}

bool SameAddress(const TsStoredAddress& a, const TsStoredAddress& b) {
  return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
}

TsAddress* NewAddress(const TsStoredAddress& address) {
  auto* object = static_cast<TsAddress*>(std::calloc(1, sizeof(TsAddress)));
  if (object == nullptr) std::abort();
  object->zone = address.zone;
  object->net = address.net;
  object->node = address.node;
  object->point = address.point;
  object->domain = CopyText(DomainOf(address).c_str());
  object->flag = address.flag;
  return object;
}

TsAddress* CopyAddress(const TsAddress& address) {
  auto* object = static_cast<TsAddress*>(std::calloc(1, sizeof(TsAddress)));
  if (object == nullptr) std::abort();
  *object = address;
  object->domain = CopyText(address.domain);
  return object;
}

void DisposeAddress(void* address) {
  if (address == nullptr) return;
  std::free(static_cast<TsAddress*>(address)->domain);
  std::free(address);
}

const TsStoredAddress& PreviousAddress() { return g_previous; }
void SetPreviousAddress(const TsStoredAddress& address) { g_previous = address; }

std::string PrintRelative(const TsStoredAddress& address) {
  if (address.zone == 0) return std::string();
  const TsStoredAddress& previous = g_previous;
  std::string text;
  // Expansion gives an omitted point 0, so a non-zero point is always written.
  std::string point(1, '.');
  point += std::to_string(address.point);
  bool write_point = address.point != previous.point || address.point != 0;
  if (SameAddress(address, previous) || address.zone != previous.zone) {
    text = PrintAddress(address);
  } else if (address.net == previous.net) {
    text = std::to_string(address.node) + (write_point ? point : "");
  } else {
    text = std::to_string(address.net) + "/" + std::to_string(address.node) +
           (address.point != 0 ? point : "");
  }
  g_previous = address;
  return text;
}

std::string PrintRelative(std::string_view text) {
  bool paused = !text.empty() && text[0] == '-';
  if (paused) text.remove_prefix(1);
  TsStoredAddress address{};
  if (!ParseAddress(text, &address)) return std::string();
  std::string printed = PrintRelative(address);
  if (paused) printed.insert(0, 1, '-');
  return printed;
}

int OwnAddressForZone(const TsList* own_addresses, int zone) {
  if (zone == 0) return 0;
  for (int32_t i = 0; i < ListCount(own_addresses); ++i) {
    const auto* address = static_cast<const TsAddress*>(ListItem(own_addresses, i));
    if (address != nullptr && address->zone == zone) return i;
  }
  return 0;
}

}  // namespace tessera::support
