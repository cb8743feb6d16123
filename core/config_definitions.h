// config_definitions.h -- the one-line definitions of TESSERA.CFG: NODE, NEWAREAGROUP, ANNOUNCE.
//
// Each parser takes the text after the keyword, as written in TESSERA.CFG (or as the
// index files rebuild it), and returns a heap record that the caller owns, or nullptr
// when the line defines nothing. Messages go to the log.
#pragma once

#include <string_view>

#include "tessera/plugin.h"

namespace tessera::core {

// NODE: address, then words "%groups", "+/-flags", "&flavour", "\"name\"" and a password.
// Flags start as a copy of `defaults` (without its default group). nullptr when the first
// word is not an FTN address. Dispose with DisposeLink.
TsLink* ParseNodeLine(std::string_view rest, const TsLinkFlags& defaults);

// NEWAREAGROUP: uplink, group letter, optional "$base path", hatch word, flag words and
// link addresses. The base path defaults to `fileecho_dir` (may be null); the flags'
// hatch address defaults to `main_address`. nullptr when the first word is not an
// address. Dispose with DisposeNewAreaGroup.
TsNewAreaGroup* ParseNewAreaGroupLine(std::string_view rest, const char* fileecho_dir,
                                      const TsAddress* main_address);

// ANNOUNCE: base word (format character + path), from address, groups, optional
// destination. nullptr, with its two log lines, when an address is bad. Dispose with
// DisposeAnnounce.
TsAnnounce* ParseAnnounceLine(std::string_view rest);

}  // namespace tessera::core
