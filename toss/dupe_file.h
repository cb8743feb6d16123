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

// Writes `records` after the first `at` records of `path` (created when missing), over a
// torn tail if there is one; with kEveryWrite they are synced to stable storage.
bool AppendDupeRecords(std::string_view path, int64_t at, std::span<const DupeRecord> records,
                       DupeSync sync);

// Makes `path` hold exactly `records`, through `temporary`.
bool ReplaceDupeFile(std::string_view path, std::string_view temporary,
                     std::span<const DupeRecord> records);

}  // namespace tessera::toss
