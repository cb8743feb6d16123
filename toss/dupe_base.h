// dupe_base.h -- the duplicate base: the files stored before, to refuse a second copy.
//
// DUPECHECK picks the keys that make two files equal (1 NAME, 2 AREA, 4 CRC, added):
// 1 "File Trap" (names), 3 "File and Area Trap" (names and areas), 7 "Full trap" (names,
// areas and CRCs); 0 switches the base off; 2, 4, 5 and 6 keep it but find no duplicate.
// DUPELIMIT is how many records TESSERA.DUP keeps, the newest, oldest first; elements
// beyond it stay in memory for the rest of the run.
//
// Cost: a lookup is one hash probe, an Add and its Write append one record. The file is
// compacted to the newest DUPELIMIT records when it passes twice the limit and once more
// by Close at the end of the run, which leaves exactly the records that rewriting the
// whole base at every Write would have left; records are written a block at a time, never
// gathered. A crash in between leaves a longer file that still holds every stored file's
// record; Load accepts it, and a torn last record. An element costs its fields' bytes
// plus some 25: its packed text, its number and its slot in the index of key hashes.
// The base holds one live element per key: a key that comes again later in the file (a
// refresh or a record added again by a run that was killed before compacting) counts only
// with its later record, and an Add of a key the base has replaces that element.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"
#include "toss/dupe_file.h"
#include "toss/dupe_record.h"
#include "toss/key_index.h"
#include "toss/live_ranks.h"
#include "toss/packed_entries.h"
#include "toss/tic_record.h"

namespace tessera::toss {

struct DupeSettings {
  std::string directory;  // DUPEDIR: where TESSERA.DUP lives
  uint8_t mode = 0;       // DUPECHECK
  int32_t limit = 1024;   // DUPELIMIT
  // kEveryWrite syncs each appended record; kByCaller leaves that to the caller's own
  // barrier per TIC (the record is written to the system at once, so a killed process
  // loses nothing).
  DupeSync sync = DupeSync::kEveryWrite;
};
DupeSettings DupeSettingsOf(const TsSetup& setup);

// "File Trap", "File and Area Trap", "Full trap"; empty for the other modes.
std::string_view DupeModeName(uint8_t mode);

class DupeBase {
 public:
  explicit DupeBase(DupeSettings settings);
  DupeBase(const DupeBase&) = delete;
  DupeBase& operator=(const DupeBase&) = delete;

  // Reads TESSERA.DUP. False, with no base, for mode 0 and when memory runs short ("Low
  // Memory, for read of dupebase. Clearing, dupebase not used!"). A missing file gives
  // an empty base ("Dupebase missed. Create empty base"). Logs "Reading dupebase ...".
  bool Load();
  // True between a successful Load and the end: "there is a base".
  bool loaded() const { return loaded_; }
  // Elements in memory, in the order of the list.
  int32_t size() const;
  std::vector<DupeEntry> Elements() const;

  // True when the base has an element equal to `tic` by the mode's keys. The first such
  // element is logged ("Dupe Found #<i>. See log for details" and the detail lines) and
  // replaced by a fresh one of the new TIC at the end of the list, so that it survives
  // trimming longer. False without a base.
  bool IsDuplicate(const TicRecord& tic);

  // Appends an element for a stored file ("Updating dupebase..."), in place of an element
  // of the same key (a resumed toss adding its file again). False without a base or
  // record, or when memory is short ("Low Memory, for add to dupebase. Element not
  // added!").
  bool Add(const TicRecord* tic);

  // Makes TESSERA.DUP hold what the base holds (called after every Add). False in mode 0
  // (nothing touched), with DUPELIMIT 0 (TESSERA.DUP is erased), without a base, and
  // when the file cannot be written; the file then stays as it was.
  bool Write();

  // End of the run: compacts TESSERA.DUP to the newest DUPELIMIT records of the last
  // Write (or of the loaded base when there was none) if it holds anything else. False
  // when that fails; the longer file stays and the next Load reads it.
  bool Close();

 private:
  // What an element's `removed_after` holds while it is in the list, and for an element
  // that a later record of its key took the place of while loading (in no Write).
  static constexpr int32_t kLive = INT32_MAX;
  static constexpr int32_t kDroppedAtLoad = -1;
  static constexpr uint32_t kNone = KeyIndex::kNone;

  // Eight bytes: the fields are in `entries_`.
  struct Element {
    uint32_t text;                  // its handle in `entries_`
    int32_t removed_after = kLive;  // the number of Writes done when it was replaced
  };

  bool Indexed() const;
  std::string KeyOf(std::string_view file, std::string_view area, std::string_view crc) const;
  std::string KeyOf(const DupeEntry& entry) const;
  static uint32_t HashOf(std::string_view key);
  // The live element whose key is `key`, or kNone.
  uint32_t FindLive(std::string_view key) const;
  static bool InWrite(const Element& element, uint32_t writes);
  void Append(const DupeEntry& entry, int32_t removed_after);
  void Replace(uint32_t number, uint32_t hash, int32_t removed_after);
  void Clear();
  DupeRecordSource Records(uint32_t from, uint32_t end, uint32_t writes) const;
  bool Compact(uint32_t end, uint32_t writes);
  std::string FilePath() const;
  std::string TemporaryPath() const;

  DupeSettings settings_;
  bool loaded_ = false;
  std::deque<Element> elements_;  // by number, replaced ones included; never moved
  PackedEntries entries_;         // the fields of every element
  LiveRanks ranks_;
  KeyIndex live_;  // the live elements by the hash of their key

  uint32_t writes_ = 0;       // successful Writes of this run
  uint32_t written_end_ = 0;  // element numbers below this were in the last Write
  uint32_t on_disk_end_ = 0;  // element numbers below this are in the file
  int64_t file_records_ = 0;  // whole records in TESSERA.DUP
  bool file_exact_ = true;    // the file holds exactly what Close would write
  bool erased_ = false;       // DUPELIMIT 0: the file is gone
  int64_t adds_ = 0;
};

}  // namespace tessera::toss
