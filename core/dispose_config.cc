// dispose_config.cc -- releases everything the setup record and the line list reference.
#include <cstdlib>

#include "core/entry_points.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "core/records.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::core {
namespace {

void Free(char** text) {
  std::free(*text);
  *text = nullptr;
}

void Dispose(TsList** list, support::ItemDisposer dispose) {
  support::DisposeList(*list, dispose);
  *list = nullptr;
}

}  // namespace

void DisposeConfig(TsSetup* setup) {
  LibraryState& state = State();
  for (char** text : {&setup->inbound, &setup->netmail, &setup->netmail_reply, &setup->outbound, &setup->outtics,
                      &setup->bad_dir, &setup->dupe_dir, &setup->work_dir, &setup->fileecho_dir,
                      &setup->announce_dir, &setup->plugins_dir, &setup->template_dir, &setup->bad_log,
                      &setup->new_fileecho_log, &setup->mailer_mode, &setup->comment_file, &setup->announce_sort,
                      &setup->format_files_bbs, &setup->default_node_flags}) {
    Free(text);
  }
  Dispose(&setup->addresses, support::DisposeAddress);
  Dispose(&setup->uplinks, DisposeUplink);
  Dispose(&setup->add_file, nullptr);
  Dispose(&setup->file_desc, nullptr);
  Dispose(&setup->files_bbs, nullptr);
  Dispose(&setup->robot_names, nullptr);
  Dispose(&setup->descriptions, DisposeDescription);
  Dispose(&setup->announces, DisposeAnnounce);
  Dispose(&setup->new_area_groups, DisposeNewAreaGroup);
  Dispose(&setup->links, DisposeLink);
  Dispose(&setup->fileechos, DisposeFileecho);
  Dispose(&setup->archivers, DisposeArchiver);
  Dispose(&setup->hatches, DisposeHatch);
  Dispose(&setup->forwards, DisposeForward);
  Dispose(&state.lines, DisposeConfigLine);
  state.default_link_flags = TsLinkFlags{};
  state.setup = TsSetup{};

  CloseProgramLog();
  // readconfig's log directory is freed here too, whether or not parseconfig replaced it.
  if (setup->log_dir != state.readconfig_log_dir) Free(&setup->log_dir);
  setup->log_dir = nullptr;
  Free(&state.readconfig_log_dir);
  // The home text is freed only when it is parseconfig's copy, not the program's own.
  if (setup->home == state.home_copy) Free(&setup->home);
  state.home_copy = nullptr;
}

}  // namespace tessera::core
