// fileecho_flags.h -- fileecho flags read from their text ("-P2:5020/1 -S000010 -0 -V"), and
// the subscription modes they give.
//
// CORE.DLL reads FECHOAREA and NEWAREAGROUP flags with them; the toss builds the record of a
// fileecho it creates from the same text it writes into TESSERA.CFG.
#pragma once

#include <string_view>

#include "tessera/plugin.h"

namespace tessera::support {

// Parses a fileecho flag text (blank-separated words, each tested for -P, -S, -R, -0, -V).
// Starts from securities 0, switches 0 and a copy of `main_address` as hatch address
// (null when `main_address` is null). A bad -P address, -S or -R value logs its "!"
// message and keeps the default. The result owns its hatch address: release it with
// DisposeFileechoFlags.
TsFileechoFlags ParseFileechoFlags(std::string_view text, const TsAddress* main_address);

// Frees the hatch address of `flags` (not `flags` itself).
void DisposeFileechoFlags(TsFileechoFlags* flags);

// The subscription mode for a fileecho with `flags` and a link with `link_flags`:
// '-', '*' (send security <= S), '+' (receive security <= W), '&' (both, or L == 0).
char SubscriptionMode(const TsFileechoFlags& flags, const TsLinkFlags& link_flags);

}  // namespace tessera::support
