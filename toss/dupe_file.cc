// dupe_file.cc -- TESSERA.DUP on disk: read whole, appended to, replaced whole.
#include "toss/dupe_file.h"

#include <algorithm>
#include <vector>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/log_sink.h"

namespace tessera::toss {
namespace {

constexpr int64_t kRecordsPerRead = 256;

bool WriteFailed(support::RecordFile* file, std::string_view path) {
  support::LogWriteFailure(path);
  support::Log('!', "Error writing dupebase!");
  if (file->state() != support::FileState::kClosed) {
    support::CloseRecords(support::DeleteAfter::kNo, file);
  }
  return false;
}

// Writes the records of `source` at the file's position; the number written, -1 on failure.
// The block starts at one record and doubles while the source fills it: the usual Write
// appends one record, and should not pay for a block of a compaction's size.
int64_t WriteAll(support::RecordFile* file, const DupeRecordSource& source) {
  std::vector<DupeRecord> block(1);
  int64_t written = 0;
  for (std::size_t got; (got = source(block)) > 0; written += static_cast<int64_t>(got)) {
    if (!file->WriteRecords(block.data(), static_cast<int64_t>(got))) return -1;
    if (got == block.size() && block.size() < kRecordsPerRead) block.resize(block.size() * 2);
  }
  return written;
}

}  // namespace

DupeRecordSource SourceOf(std::span<const DupeRecord> records) {
  return [records, next = std::size_t{0}](std::span<DupeRecord> room) mutable {
    const std::size_t count = std::min(room.size(), records.size() - next);
    std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(next), count, room.begin());
    next += count;
    return count;
  };
}

DupeRead ReadDupeFile(std::string_view path, const std::function<bool(const DupeRecord&)>& consume,
                      DupeFileFacts* facts) {
  *facts = DupeFileFacts{};
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kNo, sizeof(DupeRecord),
                            support::RecordMode::kRead, path, &file)) {
    return DupeRead::kMissing;
  }
  std::vector<DupeRecord> chunk(kRecordsPerRead);
  DupeRead result = DupeRead::kRead;
  for (int64_t got;
       result == DupeRead::kRead && (got = file.ReadRecords(chunk.data(), kRecordsPerRead)) > 0;) {
    for (int64_t i = 0; i < got; ++i) {
      if (!consume(chunk[static_cast<std::size_t>(i)])) {
        result = DupeRead::kStopped;
        break;
      }
      ++facts->records;
    }
  }
  support::CloseRecords(support::DeleteAfter::kNo, &file);
  platform::DirEntry entry;
  facts->torn = platform::Stat(path, &entry) && entry.size % int64_t{sizeof(DupeRecord)} != 0;
  return result;
}

bool AppendDupeRecords(std::string_view path, int64_t at, const DupeRecordSource& source,
                       DupeSync sync) {
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kYes, sizeof(DupeRecord),
                            support::RecordMode::kUpdate, path, &file)) {
    return WriteFailed(&file, path);
  }
  // A torn tail is shorter than one record, so the first record written covers it.
  if (!file.Seek(at) || WriteAll(&file, source) < 0 ||
      (sync == DupeSync::kEveryWrite && !file.Sync())) {
    return WriteFailed(&file, path);
  }
  return support::CloseRecords(support::DeleteAfter::kNo, &file) || WriteFailed(&file, path);
}

int64_t ReplaceDupeFile(std::string_view path, std::string_view temporary,
                        const DupeRecordSource& source) {
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kNo, sizeof(DupeRecord),
                            support::RecordMode::kRewrite, temporary, &file)) {
    WriteFailed(&file, temporary);
    return -1;
  }
  const int64_t written = WriteAll(&file, source);
  if (written < 0 || !file.Sync() || !support::CloseRecords(support::DeleteAfter::kNo, &file)) {
    WriteFailed(&file, temporary);
    support::EraseFile(temporary);
    return -1;
  }
  // The rename replaces TESSERA.DUP in one step: there is no moment without a base.
  if (!platform::RenameFile(temporary, path)) {
    support::Log('!', "Error renaming dupebase!");
    return -1;
  }
  return written;
}

}  // namespace tessera::toss
