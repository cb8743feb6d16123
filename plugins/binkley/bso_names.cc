// bso_names.cc -- directory and file names of the BinkleyTerm-style outbound.
#include "plugins/binkley/bso_names.h"

#include <cctype>
#include <cstdio>

#include "platform/fs.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::binkley {
namespace {

std::string LowerHex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

std::string NodeBaseName(const LinkAddress& link) {
  return LowerHex(link.net, 4) + LowerHex(link.node, 4);
}

}  // namespace

std::string ZoneDirectory(std::string_view outbound, uint16_t zone, uint16_t main_zone) {
  std::string directory = support::RemoveTrailingSeparator(platform::NativeSeparators(outbound));
  if (zone == 0 || main_zone == 0 || zone == main_zone) return directory;
  return directory + "." + LowerHex(zone, 3);
}

std::string LinkDirectory(std::string_view outbound, const LinkAddress& link, uint16_t main_zone) {
  std::string directory = ZoneDirectory(outbound, link.zone, main_zone);
  if (link.point == 0) return directory;
  return support::JoinPath(directory, NodeBaseName(link) + ".pnt");
}

std::string FlowBaseName(const LinkAddress& link) {
  return link.point == 0 ? NodeBaseName(link) : LowerHex(link.point, 8);
}

std::optional<std::string> FlowExtension(char flavour) {
  switch (std::toupper(static_cast<unsigned char>(flavour))) {
    case 'H': return "hlo";
    case 'C': return "clo";
    case 'D': return "dlo";
    case 'I': return "ilo";
    case 'N': return "flo";
    default: return std::nullopt;
  }
}

char ChooseFlavour(char link_flavour, char default_flavour) {
  for (char flavour : {link_flavour, default_flavour}) {
    if (FlowExtension(flavour)) return static_cast<char>(std::toupper(static_cast<unsigned char>(flavour)));
  }
  return 'H';
}

std::string FlowFilePath(std::string_view link_directory, const LinkAddress& link, char flavour) {
  return support::JoinPath(link_directory, FlowBaseName(link) + "." + FlowExtension(flavour).value_or("hlo"));
}

std::string BusyFlagPath(std::string_view link_directory, const LinkAddress& link) {
  return support::JoinPath(link_directory, FlowBaseName(link) + ".bsy");
}

std::string BusyFlagOf(std::string_view flow_file) {
  std::string name = support::FileNameOf(flow_file);
  return support::JoinPath(support::DirectoryOf(flow_file), support::BeforeDot(name) + ".bsy");
}

}  // namespace tessera::binkley
