// address_expand.cc -- expansion of partial FTN addresses against the previous address.
#include <string>

#include "support/address.h"
#include "support/language.h"
#include "support/log_sink.h"

namespace tessera::support {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;
// The language file's notice for an address that cannot be expanded.
constexpr int kBadAddressMessage = 164;

// Builds "zone:net/node[.point]" from the parts the input gives and the previous
// address for the parts it leaves out.
std::string BuildFull(std::string_view input, const TsStoredAddress& previous) {
  std::size_t colon = input.find(':');
  std::size_t slash = input.find('/');
  std::size_t dot = input.find('.');

  std::string zone = colon != kNotFound ? std::string(input.substr(0, colon))
                                        : std::to_string(previous.zone);
  std::size_t net_start = colon != kNotFound ? colon + 1 : 0;
  std::string net = slash != kNotFound ? std::string(input.substr(net_start, slash - net_start))
                                       : std::to_string(previous.net);
  std::string node;
  if (colon == kNotFound && slash == kNotFound && dot == kNotFound) {
    node = std::string(input);
  } else {
    std::size_t node_start = slash != kNotFound ? slash + 1 : net_start;
    std::size_t node_end = dot != kNotFound && dot >= node_start ? dot : input.size();
    node = std::string(input.substr(node_start, node_end - node_start));
    if (node.empty()) node = std::to_string(previous.node);
  }
  std::string point;
  if (dot != kNotFound) {
    std::string_view rest = input.substr(dot + 1);
    point = std::string(rest.substr(0, rest.find(' ')));
  }
  return zone + ":" + net + "/" + node + (point.empty() ? "" : "." + point);
}

}  // namespace

std::string ExpandAddress(std::string_view input) {
  std::string_view given = input;
  if (input.empty()) return std::string();
  if (input[0] == '-') input.remove_prefix(1);
  if (input == PrintAddress(PreviousAddress())) return std::string(input);

  std::string full = BuildFull(input, PreviousAddress());
  TsStoredAddress parsed{};
  if (!ParseAddress(full, &parsed)) {
    Log('!', Message(kBadAddressMessage) + ": " + std::string(given));
    return std::string();
  }
  SetPreviousAddress(parsed);
  return full;
}

}  // namespace tessera::support
