// config_reader.h -- reads TESSERA.CFG and its INCLUDE files into the configuration line list.
#pragma once

#include <cstdint>
#include <string>

#include "tessera/plugin.h"

namespace tessera::core {

struct ConfigReadResult {
  TsList* lines = nullptr;     // TsConfigLine items; null when no line was read
  int64_t newest_time_ns = 0;  // newest modification time of the files (nanoseconds since 1970)
  bool main_file_read = false;
};

// Reads home + "TESSERA.CFG": its non-empty lines (cut to 255 characters) in file order,
// then the lines of every INCLUDE file appended at the end of the list as the walk of the
// list meets its INCLUDE line. A name without a separator is taken from `home`. A file
// that cannot be opened gets its console message. A file is not read again inside its
// own include chain, so a cycle ends; the same file included twice elsewhere is read twice.
ConfigReadResult ReadConfigFiles(const std::string& home);

}  // namespace tessera::core
