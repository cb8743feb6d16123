// bso_names.h -- where BinkleyTerm-style outbound keeps the files of one link.
//
// The main zone's flow files sit in the outbound itself, other zones' in a sibling
// "<outbound>.zzz" (zone in three lower-case hex digits), a point's in "nnnnmmmm.pnt"
// below its boss's zone directory. A node's flow files are "nnnnmmmm.?lo" (net, node in
// hex), a point's "pppppppp.?lo". Names are lower case, as binkd and the standard prefer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessera::binkley {

struct LinkAddress {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// The zone directory for `zone`: `outbound` (one trailing separator removed) for the main
// zone, for zone 0 and when the main zone is unknown (0); else outbound + "." + the zone in
// lower-case hex, three digits at least.
std::string ZoneDirectory(std::string_view outbound, uint16_t zone, uint16_t main_zone);

// The directory that holds the link's flow files: its zone directory, plus "nnnnmmmm.pnt"
// for a point.
std::string LinkDirectory(std::string_view outbound, const LinkAddress& link, uint16_t main_zone);

// "nnnnmmmm" for a node, "pppppppp" for a point: the base name of its flow files.
std::string FlowBaseName(const LinkAddress& link);

// The flow file extension for a flavour letter (either case): H "hlo", C "clo", D "dlo",
// I "ilo", N "flo". Nothing for any other letter.
std::optional<std::string> FlowExtension(char flavour);

// The flavour to use: the link's own when it names one, else the default, else "H".
char ChooseFlavour(char link_flavour, char default_flavour);

// Flow file and busy flag of the link inside `link_directory` (from LinkDirectory).
// `flavour` must have a FlowExtension.
std::string FlowFilePath(std::string_view link_directory, const LinkAddress& link, char flavour);
std::string BusyFlagPath(std::string_view link_directory, const LinkAddress& link);

// The busy flag that guards `flow_file`: the same directory and base name, ".bsy".
std::string BusyFlagOf(std::string_view flow_file);

}  // namespace tessera::binkley
