// index_setup.cc -- SETUP.CIX: the compiled setup block, filled from the setup record and loaded.
#include <cstring>

#include "core/index_fields.h"
#include "core/index_files.h"
#include "core/index_records.h"
#include "core/messages.h"
#include "support/file_access.h"
#include "support/list.h"

namespace tessera::core {
namespace {

// Stores the non-null texts of `list` into `fields`, as many as there are fields.
template <int N, std::size_t Count>
void StoreTextList(const TsList* list, PascalString<N> (&fields)[Count]) {
  std::size_t stored = 0;
  for (int32_t i = 0; i < support::ListCount(list) && stored < Count; ++i) {
    const char* text = static_cast<const char*>(support::ListItem(list, i));
    if (text != nullptr) AssignPascal(&fields[stored++], text);
  }
}

}  // namespace

void FillCompiledSetup(const TsSetup& setup, std::string_view config_crc, CompiledSetup* out) {
  std::memset(out, 0, sizeof(*out));
  out->version = kIndexVersion;

  std::size_t stored = 0;
  constexpr std::size_t kAddresses = std::size(CompiledSetup{}.addresses);
  for (int32_t i = 0; i < support::ListCount(setup.addresses) && stored < kAddresses; ++i) {
    const auto* address = static_cast<const TsAddress*>(support::ListItem(setup.addresses, i));
    if (address != nullptr) out->addresses[stored++] = support::ToShort(*address);
  }
  StoreTextList(setup.file_desc, out->file_desc);
  StoreTextList(setup.files_bbs, out->files_bbs);
  StoreTextList(setup.add_file, out->add_file);

  const char* const directories[] = {
      setup.inbound,      setup.netmail,      setup.netmail_reply,   setup.outbound,
      setup.outtics,      setup.bad_dir,      setup.dupe_dir,        setup.work_dir,
      setup.log_dir,      setup.fileecho_dir, setup.announce_dir,    setup.plugins_dir,
      setup.template_dir, setup.bad_log,      setup.new_fileecho_log};
  static_assert(std::size(directories) == std::size(CompiledSetup{}.directories));
  for (std::size_t i = 0; i < std::size(directories); ++i)
    AssignPascal(&out->directories[i], TextOf(directories[i]));

  AssignPascal(&out->texts[0], TextOf(setup.mailer_mode));
  AssignPascal(&out->texts[1], TextOf(setup.comment_file));
  AssignPascal(&out->texts[2], TextOf(setup.announce_sort));
  AssignPascal(&out->texts[3], TextOf(setup.format_files_bbs));
  AssignPascal(&out->texts[4], PascalText(setup.log_chars));

  const uint8_t switches[] = {setup.backup,     setup.sure_swap,         setup.rename,
                              setup.force_desc, setup.no_dupe_files_bbs, setup.override_,
                              setup.reserved,   setup.long_names};
  std::memcpy(out->switches, switches, sizeof(switches));
  const int32_t numbers[] = {setup.max_wait_file, setup.max_free_outbound, setup.max_free_fileecho,
                             setup.max_free_work, setup.dupe_limit};
  std::memcpy(out->numbers, numbers, sizeof(numbers));
  out->cut_messages = setup.cut_messages;
  out->main_zone = setup.main_zone;
  out->ignores = setup.ignores;
  out->start_files_bbs = setup.start_files_bbs;
  out->dupe_check = setup.dupe_check;
  out->ldesc_margin = setup.ldesc_margin;
  out->default_route_flavour = setup.default_route_flavour;
  AssignPascal(&out->config_crc, config_crc);
}

bool LoadCompiledSetup(const std::string& home, CompiledSetup* out) {
  std::memset(out, 0, sizeof(*out));
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kNo, sizeof(CompiledSetup),
                            support::RecordMode::kRead, IndexFilePath(home, IndexFile::kSetup),
                            &file)) {
    return false;
  }
  const bool read = file.ReadRecord(out);
  support::CloseRecords(support::DeleteAfter::kNo, &file);
  if (read && out->version == kIndexVersion) return true;
  if (read) ConsoleMessage("CORE.DLL: Version setup.cix is incorrect!");
  std::memset(out, 0, sizeof(*out));
  return false;
}

}  // namespace tessera::core
