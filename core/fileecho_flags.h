// fileecho_flags.h -- fileecho flag texts ("-P2:5020/1 -S000010 -0 -V") and their rendering.
#pragma once

#include <string>
#include <string_view>

#include "support/flag_texts.h"
#include "tessera/plugin.h"

namespace tessera::core {

// Parses a fileecho flag text (blank-separated words, each tested for -P, -S, -R, -0, -V).
// Starts from securities 0, switches 0 and a copy of `main_address` as hatch address
// (null when `main_address` is null). A bad -P address, -S or -R value logs its "!"
// message and keeps the default. The result owns its hatch address: release it with
// DisposeFileechoFlags.
TsFileechoFlags ParseFileechoFlags(std::string_view text, const TsAddress* main_address);

// Frees the hatch address of `flags` (not `flags` itself).
void DisposeFileechoFlags(TsFileechoFlags* flags);

// The rendering (support/flag_texts.h).
using support::RenderFileechoFlags;

}  // namespace tessera::core
