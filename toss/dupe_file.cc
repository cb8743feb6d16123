// dupe_file.cc -- TESSERA.DUP on disk: read whole, appended to, replaced whole.
#include "toss/dupe_file.h"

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

int64_t Count(std::span<const DupeRecord> records) { return static_cast<int64_t>(records.size()); }

}  // namespace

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

bool AppendDupeRecords(std::string_view path, int64_t at, std::span<const DupeRecord> records,
                       DupeSync sync) {
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kYes, sizeof(DupeRecord),
                            support::RecordMode::kUpdate, path, &file)) {
    return WriteFailed(&file, path);
  }
  // A torn tail is shorter than one record, so the first record written covers it.
  if (!file.Seek(at) || !file.WriteRecords(records.data(), Count(records)) ||
      (sync == DupeSync::kEveryWrite && !file.Sync())) {
    return WriteFailed(&file, path);
  }
  return support::CloseRecords(support::DeleteAfter::kNo, &file) || WriteFailed(&file, path);
}

bool ReplaceDupeFile(std::string_view path, std::string_view temporary,
                     std::span<const DupeRecord> records) {
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kNo, sizeof(DupeRecord),
                            support::RecordMode::kRewrite, temporary, &file)) {
    return WriteFailed(&file, temporary);
  }
  if (!file.WriteRecords(records.data(), Count(records)) || !file.Sync() ||
      !support::CloseRecords(support::DeleteAfter::kNo, &file)) {
    WriteFailed(&file, temporary);
    support::EraseFile(temporary);
    return false;
  }
  // The rename replaces TESSERA.DUP in one step: there is no moment without a base.
  if (!platform::RenameFile(temporary, path)) {
    support::Log('!', "Error renaming dupebase!");
    return false;
  }
  return true;
}

}  // namespace tessera::toss
