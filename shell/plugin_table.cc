// plugin_table.cc -- plug-in loading with its log lines, hooks in slot order, lookups.
#include "shell/plugin_table.h"

#include <vector>

#include "platform/console.h"
#include "platform/fs.h"
#include "shell/library_identity.h"
#include "shell/load_errors.h"
#include "shell/log.h"
#include "shell/spinner.h"
#include "shell/status_mark.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::shell {

std::string PluginFolder(const TsList* lines, std::string_view suffix) {
  std::string value;
  for (int32_t i = 0; lines != nullptr && i < lines->count; ++i) {
    const auto* line = static_cast<const TsConfigLine*>(lines->items[i]);
    if (line->text == nullptr) continue;
    support::Words words(line->text);
    if (words.First() != "PLUGINSDIR") continue;
    value = words.Next();
    break;
  }
  value = support::RemoveTrailingSeparator(platform::NativeSeparators(value));
  return value + platform::Separator() + std::string(suffix);
}

PluginTable::Admission PluginTable::Admit(int slot, const std::string& file_name,
                                          TsService service) {
  platform::LibraryHandle library = slots_[slot];
  TsLibraryInfo info;
  const Identity identity = IdentifyLibrary(library, &info);
  if (identity != Identity::kAccepted) {
    if (identity == Identity::kRefused) {
      TheLog().Write('!', "Warning! Version of library " + file_name + " bad! Update her");
    }
    platform::FreeLibrary(library);
    slots_[slot] = nullptr;
    return Admission::kRefused;
  }
  auto vinit = reinterpret_cast<TsVinitFunction>(platform::FindSymbol(library, "vinit"));
  if (vinit != nullptr) {
    vinit(service);
    TheLog().Write('I', "Load: " + std::string(info.name != nullptr ? info.name : "") + " (" +
                            support::Upper(file_name) + ") [" + std::to_string(slot) + "]");
  }
  return Admission::kAccepted;
}

bool PluginTable::LoadFolder(std::string_view folder, TsService service) {
  namespace console = platform::console;
  bool all_loaded = true;
  console::SetAttribute(7);
  std::vector<platform::DirEntry> entries;
  platform::FindFiles(folder, "*.DLL", &entries);
  std::erase_if(entries, [](const platform::DirEntry& e) { return e.is_directory || e.hidden; });
  if (!entries.empty()) console::Write("Loading Plugins: ");

  int slot = kFirstPluginSlot;
  for (const platform::DirEntry& entry : entries) {
    if (slot >= kSlots) break;
    AdvanceSpinner();
    const std::string path = support::JoinPath(folder, support::Upper(entry.name));
    slots_[slot] = platform::LoadLibrary(path);
    if (slots_[slot] == nullptr) {
      TheLog().Write('!', " Loading failed. " + std::string(LoadErrorText(0)));
      const std::string reason = platform::LibraryError();
      if (!reason.empty()) TheLog().Write('D', reason);
      all_loaded = false;
      ++slot;
      continue;
    }
    if (Admit(slot, entry.name, service) == Admission::kRefused) {
      all_loaded = false;
      continue;
    }
    ++slot;
  }

  if (!entries.empty()) {
    StatusMark(all_loaded ? "OK" : "FAILED", all_loaded ? Outcome::kSuccess : Outcome::kFailure);
  }
  console::SetAttribute(7);
  console::EndLine();
  return all_loaded;
}

void PluginTable::CallHook(const char* name, TsSetup* setup, TsList* lines) const {
  CallEach<TsHookFunction>(name, setup, lines);
}

void PluginTable::CallTossHook(const char* name, TsTossStatus* status, TsSetup* setup,
                               TsList* lines) const {
  CallEach<TsTossHookFunction>(name, status, setup, lines);
}

void* PluginTable::Find(const char* name) const {
  for (int slot = kFirstPluginSlot; slot < kSlots; ++slot) {
    if (slots_[slot] == nullptr) continue;
    if (void* symbol = platform::FindSymbol(slots_[slot], name)) return symbol;
  }
  return nullptr;
}

void PluginTable::ReleaseAll() {
  for (platform::LibraryHandle& library : slots_) {
    if (library != nullptr) platform::FreeLibrary(library);
    library = nullptr;
  }
}

}  // namespace tessera::shell
