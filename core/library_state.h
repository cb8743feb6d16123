// library_state.h -- what CORE.DLL keeps between the calls of one run.
#pragma once

#include <cstdint>

#include "core/record_arena.h"
#include "tessera/plugin.h"

namespace tessera::core {

struct LibraryState {
  TsService service = nullptr;  // set by vinit
  TsSetup setup{};              // the library's own record, copied out by parseconfig
  TsLinkFlags default_link_flags{};
  int64_t newest_config_time_ns = 0;  // newest modification time seen by readconfig
  bool main_file_read = false;     // readconfig could open TESSERA.CFG
  bool index_mode = false;         // parseconfig took its lists from the index files
  TsList* lines = nullptr;         // the configuration line list made by readconfig
  char* readconfig_log_dir = nullptr;  // the log directory readconfig gave the program
  char* home_copy = nullptr;           // the home directory text parseconfig gave the program
  RecordArena arena;                   // the records built in bulk, released by disposeconfig
};

// The one state of the loaded library.
LibraryState& State();

}  // namespace tessera::core
