// pending_store.h -- announcements whose post failed, kept for the definitions that owe them.
//
// <announce directory>/PENDING holds the TIC files of those announcements and the list
// PENDING.LST, which names under each definition the held files it still has to announce:
//   DEFINITION <definition text>      (see DefinitionText)
//   TIC <file name in PENDING>
// A file owed to two definitions is listed under both and held once. The list is the
// store's one commit point: it is replaced in one step before files are moved in, so a run
// killed at any moment leaves no announcement unowed (at worst one is posted again).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "announce/announce_tic.h"

namespace tessera::announce {

struct HeldTic {
  std::string name;               // file name in the store
  std::vector<std::string> owed;  // definition texts, in list order
};

class PendingStore {
 public:
  explicit PendingStore(std::string_view announce_dir);

  const std::string& directory() const { return directory_; }

  // The held files the list names, each once, in list order. Nothing when there is no list.
  std::vector<HeldTic> Load() const;

  // The end of a run. Every TIC that a definition still owes (its `unposted` definitions)
  // stays or is moved into the store, and the list is rewritten to say so, definitions in
  // the order of `definitions`; every other TIC is deleted: new ones in the announce
  // directory (a new TIC that cannot be moved in is kept there instead, so that the next run
  // announces it anew), held ones and stray *.TIC files of the store. Without anything
  // owed the list and the empty store go. `progress` runs once per deleted file.
  void Settle(const std::vector<std::string>& definitions, std::vector<AnnounceTic>* tics,
              void (*progress)()) const;

 private:
  std::string ListPath() const;

  std::string directory_;
};

}  // namespace tessera::announce
