// parse_config.cc -- the second stage: the whole setup record, from the text or the index.
#include <cstring>
#include <memory>
#include <string>

#include "core/compiled_records.h"
#include "core/config_lines.h"
#include "core/databases.h"
#include "core/definitions.h"
#include "core/entry_points.h"
#include "core/global_directories.h"
#include "core/global_values.h"
#include "core/index_files.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "core/parse_context.h"
#include "support/language.h"
#include "support/list.h"

namespace tessera::core {
namespace {

// Loads SETUP.CIX when the index is current; else removes the index files. Without
// TESSERA.CFG no index is current: its addresses would carry the run past the address check.
bool LoadCurrentIndex(const std::string& home, CompiledSetup* compiled) {
  const LibraryState& state = State();
  if (state.main_file_read && LoadCompiledSetup(home, compiled) &&
      IndexIsCurrent(home, state.newest_config_time_ns)) {
    return true;
  }
  DeleteIndexFiles(home);
  std::memset(compiled, 0, sizeof(CompiledSetup));
  return false;
}

void ReadGlobalKeywords(ParseContext& context) {
  ReadLogDirectory(context);
  ReadLogChars(context);
  ReadAddresses(context);
  context.setup->override_ = context.lines.Present("OVERRIDE") ? 1 : 0;
  ReadDirectories(context);
  ReadValues(context);
  ReadAnnounceSort(context);
  ReadAnnounces(context);
  ReadCutMessages(context);
  ReadLinkDefaults(context);
}

void ReadDefinitions(ParseContext& context) {
  ReadNewAreaGroups(context);
  LinkIndex links = ReadLinks(context);
  ReadFileechos(context, links);
  ReadDescriptions(context);
  ReadUplinks(context, links);
}

}  // namespace

void ParseConfig(TsSetup* setup, TsList* lines) {
  LibraryState& state = State();
  LogLine(" ");
  Log('+', "CORE.DLL starting.");
  state.setup = TsSetup{};
  TsSetup& own = state.setup;
  std::string home = setup->home == nullptr ? std::string() : std::string(setup->home);
  own.home = Text(home);
  state.home_copy = own.home;
  support::SetLanguageHome(home);
  Log('D', "Use system path: " + home);

  Log('+', "CORE.DLL: Reading main config ...");
  auto compiled = std::make_unique<CompiledSetup>();
  state.index_mode = LoadCurrentIndex(home, compiled.get());
  ConfigLines config(lines);
  ParseContext context{config, &own, state.index_mode ? compiled.get() : nullptr, home};
  ReadGlobalKeywords(context);
  ReadDefinitions(context);
  Log('+', "CORE.DLL: Main config is sucessfully readed.");

  own.archivers = ReadArchivers(home);
  own.forwards = ReadForwards(home);
  own.hatches = ReadHatches(home);
  std::memcpy(setup, &own, sizeof(TsSetup));
  if (!state.index_mode) WriteIndexFiles(home, own, state.default_link_flags.default_group);
  Log('+', "CORE.DLL stopped.");
}

}  // namespace tessera::core
