// purge.cc -- the passthrough purge: read passtrou.dat, ask the mailer, erase, rewrite.
#include "shell/purge.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/fs.h"
#include "shell/log.h"
#include "shell/status_mark.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::shell {
namespace {

struct PurgeEntry {
  std::string fileecho;
  std::string file;
  const TsFileecho* record;
};

const TsFileecho* FindFileecho(const TsSetup& setup, const std::string& name) {
  for (int32_t i = 0; setup.fileechos != nullptr && i < setup.fileechos->count; ++i) {
    const auto* fileecho = static_cast<const TsFileecho*>(setup.fileechos->items[i]);
    if (fileecho->name != nullptr && name == fileecho->name) return fileecho;
  }
  return nullptr;
}

// Why an entry of a passthrough fileecho must not be purged; empty when it may.
std::string_view RefusalOf(const PurgeEntry& entry) {
  if (entry.record->path == nullptr || entry.record->path[0] == '\0') {
    return "fileecho without a directory";
  }
  if (!support::IsPlainFileName(entry.file)) return "not a plain file name";
  return {};
}

// The entries of passtrou.dat whose fileecho exists and is still passthrough. Entries that
// would reach outside the fileecho's directory are logged and dropped.
std::vector<PurgeEntry> ReadEntries(const TsSetup& setup, const std::string& list_path) {
  std::vector<PurgeEntry> entries;
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, list_path,
                         &file)) {
    return entries;
  }
  std::string line;
  while (file.ReadLine(&line)) {
    if (line.empty() || line[0] == ';') continue;
    support::Words words(line);
    PurgeEntry entry;
    entry.fileecho = words.First();
    entry.file = words.Next();
    entry.record = FindFileecho(setup, entry.fileecho);
    if (entry.record == nullptr || entry.record->flags.passthrough == 0) continue;
    const std::string_view refusal = RefusalOf(entry);
    if (!refusal.empty()) {
      TheLog().Write('!', "Refused passtrou.dat entry (" + std::string(refusal) +
                              "), nothing deleted: " + entry.fileecho + " " + entry.file);
      continue;
    }
    entries.push_back(entry);
  }
  support::CloseText(support::DeleteAfter::kNo, &file);
  return entries;
}

// True while the mailer still holds `path` in the outbound of any own address.
bool StillQueued(const TsSetup& setup, const MailerFunctions& mailer, TsPurgeFunction purge,
                 const std::string& path) {
  for (int32_t i = 0; setup.addresses != nullptr && i < setup.addresses->count; ++i) {
    const auto* own = static_cast<const TsAddress*>(setup.addresses->items[i]);
    std::string directory;
    if (own->zone == static_cast<uint16_t>(setup.main_zone)) {
      directory = setup.outbound != nullptr ? setup.outbound : "";
    } else {
      MailerRequest request = PurgeDirectoryRequest(setup, *own);
      const char* answer = mailer.get_directory(request.get());
      directory = answer != nullptr ? answer : "";
    }
    MailerRequest request = PurgeRequest(setup, directory, path);
    if (purge(request.get()) != 0) return true;
  }
  return false;
}

void WriteEntries(const std::string& list_path, const std::vector<PurgeEntry>& entries) {
  if (entries.empty()) {
    support::EraseFile(list_path);
    return;
  }
  std::string contents;
  for (const PurgeEntry& entry : entries) contents += entry.fileecho + " " + entry.file + "\r\n";
  if (!platform::WriteFileAtomically(list_path, contents)) {
    TheLog().Write('!', "Unable write " + list_path + ": " + platform::LastErrorText());
  }
}

}  // namespace

void Purge(const TsSetup& setup, const PluginTable& plugins, const MailerFunctions& mailer) {
  TheLog().Write('+', "Purging started.");
  const std::string mode = setup.mailer_mode != nullptr ? setup.mailer_mode : "";
  TsPurgeFunction purge = mode.empty() ? nullptr : FindPurgeFunction(plugins, mode);
  if (!mode.empty() && purge == nullptr) {
    TheLog().Write('!', "Purge function in current mailer mode not found!");
  }
  if (purge != nullptr && mailer.get_directory != nullptr &&
      support::ListCount(setup.fileechos) > 0) {
    platform::console::Write("Reading passtroug data file ...");
    platform::console::EndLine();
    const std::string list_path =
        support::JoinPath(setup.home != nullptr ? setup.home : "", "passtrou.dat");
    std::vector<PurgeEntry> entries = ReadEntries(setup, list_path);
    std::vector<PurgeEntry> live;
    for (const PurgeEntry& entry : entries) {
      platform::console::Write("Verifing: " + support::PadRight(entry.file, 24) + "[" +
                               entry.fileecho + "]");
      const std::string path = support::Upper(support::JoinPath(entry.record->path, entry.file));
      if (StillQueued(setup, mailer, purge, path)) {
        StatusMark("LIVE", Outcome::kSuccess);
        live.push_back(entry);
        continue;
      }
      TheLog().Write('%', path + " not linked, erasing ..");
      StatusMark(support::EraseFile(path) ? "ERASE" : "MISSED", Outcome::kFailure);
    }
    WriteEntries(list_path, live);
  }
  TheLog().Write('+', "Purging stopped.");
}

}  // namespace tessera::shell
