// read_config.cc -- the first stage: lines, newest time, log directory and log marks.
#include <cstdlib>
#include <string>

#include "core/config_directory.h"
#include "core/config_lines.h"
#include "core/config_reader.h"
#include "core/entry_points.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "core/pascal_string.h"
#include "support/list.h"

namespace tessera::core {

uint8_t ReadConfig(TsSetup* setup, TsList** lines) {
  *lines = nullptr;
  LibraryState& state = State();
  ConfigReadResult result = ReadConfigFiles(setup->home == nullptr ? std::string() : std::string(setup->home));
  state.lines = result.lines;
  state.newest_config_time_ns = result.newest_time_ns;
  state.main_file_read = result.main_file_read;
  *lines = result.lines;
  if (!result.main_file_read) return 0;

  ConfigLines config(result.lines);
  std::string log = config.First("LOG");
  if (!log.empty()) {
    std::string stored;
    if (CreateConfiguredDirectory(log, &stored)) {
      std::free(state.readconfig_log_dir);
      state.readconfig_log_dir = support::CopyText(stored.c_str());
      setup->log_dir = state.readconfig_log_dir;
    } else {
      ConsoleMessage("CORE.DLL: Unable create log directory: " + log);
    }
  }
  std::string marks = config.First("LOGCHARS");
  if (!marks.empty()) {
    if (marks.find_first_not_of("~!*+ID?") != std::string::npos) {
      ConsoleMessage("CORE.DLL: LogChars not correctly defined: " + marks);
      marks.assign(1, '~');
    }
    AssignPascal(reinterpret_cast<PascalString<255>*>(setup->log_chars), marks);
  }
  return 1;
}

}  // namespace tessera::core
