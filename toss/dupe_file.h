// dupe_file.h -- TESSERA.DUP on disk: read whole, appended to, replaced whole.
//
// Appending keeps the cost of a stored file independent of the base's size; replacing
// goes through TESSERA.D$$, synced and renamed over TESSERA.DUP, so that a crash leaves
// either file whole. Failures are logged with mark "!" ("Error writing dupebase!",
// "Error renaming dupebase!").
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "toss/dupe_record.h"

namespace tessera::toss {

enum class DupeSync { kEveryWrite, kByCaller };

enum class DupeRead { kMissing, kRead, kStopped };

struct DupeFileFacts {
  int64_t records = 0;  // whole records read
  bool torn = false;    // the file ends in part of a record
};

// Hands every whole record of `path` in file order to `consume`, which may stop the
// reading by returning false. kMissing when the file cannot be opened.
DupeRead ReadDupeFile(std::string_view path, const std::function<bool(const DupeRecord&)>& consume,
                      DupeFileFacts* facts);

// Gives the next records to write: fills the front of `room`, returns how many it filled,
// 0 when there are no more. The records go to the file a block at a time, so that a base
// of any size is written without being gathered first.
using DupeRecordSource = std::function<std::size_t(std::span<DupeRecord> room)>;

// The records of `records`, in order.
DupeRecordSource SourceOf(std::span<const DupeRecord> records);

// Writes the records of `source` after the first `at` records of `path` (created when
// missing), over a torn tail if there is one; with kEveryWrite they are synced to stable
// storage.
bool AppendDupeRecords(std::string_view path, int64_t at, const DupeRecordSource& source,
                       DupeSync sync);

// Makes `path` hold exactly the records of `source`, through `temporary`; returns how
// many it wrote, -1 on failure.
int64_t ReplaceDupeFile(std::string_view path, std::string_view temporary,
                        const DupeRecordSource& source);

}  // namespace tessera::toss
