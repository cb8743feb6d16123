// dispose_config.cc -- releases everything the setup record and the line list reference.
#include <cstdlib>

#include "core/entry_points.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "core/records.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::core {

// The record is packed, so its fields are read and written directly, never through
// pointers to them.
void DisposeConfig(TsSetup* setup) {
  LibraryState& state = State();
  for (char* text : {setup->inbound, setup->netmail, setup->netmail_reply, setup->outbound, setup->outtics,
                     setup->bad_dir, setup->dupe_dir, setup->work_dir, setup->fileecho_dir, setup->announce_dir,
                     setup->plugins_dir, setup->template_dir, setup->bad_log, setup->new_fileecho_log,
                     setup->mailer_mode, setup->comment_file, setup->announce_sort, setup->format_files_bbs,
                     setup->default_node_flags}) {
    std::free(text);
  }
  support::DisposeList(setup->addresses, support::DisposeAddress);
  support::DisposeList(setup->uplinks, DisposeUplink);
  support::DisposeList(setup->add_file, nullptr);
  support::DisposeList(setup->file_desc, nullptr);
  support::DisposeList(setup->files_bbs, nullptr);
  support::DisposeList(setup->robot_names, nullptr);
  support::DisposeList(setup->descriptions, DisposeDescription);
  support::DisposeList(setup->announces, DisposeAnnounce);
  support::DisposeList(setup->new_area_groups, DisposeNewAreaGroup);
  support::DisposeList(setup->links, DisposeLink);
  support::DisposeList(setup->fileechos, DisposeFileecho);
  support::DisposeList(setup->archivers, DisposeArchiver);
  support::DisposeList(setup->hatches, DisposeHatch);
  support::DisposeList(setup->forwards, DisposeForward);
  support::DisposeList(state.lines, DisposeConfigLine);
  state.lines = nullptr;
  state.arena.Release();
  state.default_link_flags = TsLinkFlags{};
  state.setup = TsSetup{};

  CloseProgramLog();
  // readconfig's log directory is freed whether or not parseconfig replaced it; the home
  // text only when it is parseconfig's copy, not the program's own.
  if (setup->log_dir != state.readconfig_log_dir) std::free(setup->log_dir);
  std::free(state.readconfig_log_dir);
  state.readconfig_log_dir = nullptr;
  char* home = setup->home == state.home_copy ? nullptr : setup->home;
  std::free(state.home_copy);
  state.home_copy = nullptr;

  // Fields 56 and 58 belong to the program.
  char* command_string = setup->command_string;
  void* core_handle = setup->core_handle;
  *setup = TsSetup{};
  setup->home = home;
  setup->command_string = command_string;
  setup->core_handle = core_handle;
}

}  // namespace tessera::core
