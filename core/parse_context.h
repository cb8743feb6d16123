// parse_context.h -- what the readers of parseconfig share while they fill the setup record.
#pragma once

#include <string>

#include "core/compiled_records.h"
#include "core/config_lines.h"
#include "tessera/plugin.h"

namespace tessera::core {

struct ParseContext {
  const ConfigLines& lines;
  TsSetup* setup;                  // the library's own record
  const CompiledSetup* compiled;   // the loaded SETUP.CIX block, null when not in index mode
  std::string home;
};

// A malloc'd copy of `text`, null for an empty text (the rule of every text field).
char* Text(const std::string& text);

// The address item 0 of the own address list, or null.
const TsAddress* MainAddress(const TsSetup& setup);

}  // namespace tessera::core
