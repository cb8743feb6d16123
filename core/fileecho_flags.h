// fileecho_flags.h -- fileecho flag texts ("-P2:5020/1 -S000010 -0 -V") and their rendering.
#pragma once

#include <string>
#include <string_view>

#include "support/fileecho_flags.h"
#include "support/flag_texts.h"
#include "tessera/plugin.h"

namespace tessera::core {

// The parser (support/fileecho_flags.h) and the rendering (support/flag_texts.h).
using support::DisposeFileechoFlags;
using support::ParseFileechoFlags;
using support::RenderFileechoFlags;

}  // namespace tessera::core
