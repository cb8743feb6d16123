// announce_tic.h -- one TIC an ANNOUNCE run announces: its record, fileecho, size and age.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::announce {

// Finds configured fileechos by name in constant time; of two equal names the first in
// the configuration wins, as a scan of the list finds it.
class FileechoIndex {
 public:
  explicit FileechoIndex(const TsList* fileechos);
  const TsFileecho* Find(std::string_view name) const;

 private:
  std::unordered_map<std::string, const TsFileecho*> by_name_;
};

// Where a TIC came from: the announce directory, or the pending store of announcements
// whose post failed (see pending_store.h).
enum class TicSource { kNew, kHeld };

struct AnnounceTic {
  toss::TicPtr record;
  std::string path;  // the TIC file
  TicSource source = TicSource::kNew;
  const TsFileecho* fileecho = nullptr;  // the configured fileecho of its area, if any
  int32_t size = 0;
  int64_t written_ns = 0;  // modification time of the TIC file
  int64_t read_order = 0;  // 0 for the first TIC read in this run
  // Held TICs: the definitions (DefinitionKey) that still owe their announcement.
  std::vector<std::string> owed;
  // Filled by the run: the definitions whose post failed with this TIC in it.
  std::vector<std::string> unposted;

  // A TIC that could not be read (or names no file) has nothing to announce.
  bool HasFile() const { return record != nullptr && record->file != nullptr; }
};

// Reads the TIC at `path` (modification time `written_ns`) for announcing: the TIC reader
// without its summary and without the FROM link check (the toss checked the TIC; a hatched
// file's TIC names our own address, which is no link). The size is the stored file's in
// the fileecho's directory; when that is not there (a passthrough file already purged, an
// area no longer configured) the TIC's own Size line; else 0. The inbound is never asked.
AnnounceTic ReadAnnounceTic(const TsSetup& setup, const FileechoIndex& fileechos,
                            std::string_view path, int64_t written_ns);

}  // namespace tessera::announce
