// plugin_table.h -- the 256 library slots, loading the plug-in folder, hooks and lookups.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/library.h"
#include "tessera/plugin.h"

namespace tessera::shell {

// The plug-in folder: the first value of the first PLUGINSDIR line of `lines` (upper-cased
// as configuration words are), one trailing separator removed, + separator + `suffix`
// ("WIN32" for tessera). Without a PLUGINSDIR line: the root folder + `suffix`.
std::string PluginFolder(const TsList* lines, std::string_view suffix);

class PluginTable {
 public:
  static constexpr int kSlots = 256;
  static constexpr int kFirstPluginSlot = 10;

  PluginTable() = default;
  PluginTable(const PluginTable&) = delete;
  PluginTable& operator=(const PluginTable&) = delete;

  // Loads every *.DLL of `folder`, in directory order, into slots 10 to 255 and hands each
  // accepted library `service` through its vinit. Writes "Loading Plugins: " with the
  // spinner and an OK/FAILED mark when the folder holds libraries. A library that cannot
  // be loaded is logged and keeps its slot empty; one without `id` or refusing the host
  // version is released and its slot reused. Returns false when any library failed.
  bool LoadFolder(std::string_view folder, TsService service);

  // Calls the hook `name` in every slot that exports it, in slot order; looked up anew
  // at every call.
  void CallHook(const char* name, TsSetup* setup, TsList* lines) const;
  void CallTossHook(const char* name, TsTossStatus* status, TsSetup* setup, TsList* lines) const;

  // The export `name` of the lowest slot from 10 up that has one, or nullptr.
  void* Find(const char* name) const;

  // Releases every loaded library.
  void ReleaseAll();

 private:
  enum class Admission { kAccepted, kRefused };
  Admission Admit(int slot, const std::string& file_name, TsService service);

  template <typename Function, typename... Args>
  void CallEach(const char* name, Args... args) const {
    for (int slot = kFirstPluginSlot; slot < kSlots; ++slot) {
      if (slots_[slot] == nullptr) continue;
      auto function = reinterpret_cast<Function>(platform::FindSymbol(slots_[slot], name));
      if (function != nullptr) function(args...);
    }
  }

  std::array<platform::LibraryHandle, kSlots> slots_{};
};

}  // namespace tessera::shell
