// index_record_file.cc -- reading and crash-safe writing of files of fixed-size records.
#include "core/index_record_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "support/file_access.h"

namespace tessera::core {
namespace {

// Records read per call: large enough to keep system calls few on a big FILEECHO.CIX,
// small enough (256 KB) to stay in the processor cache and out of the memory budget.
constexpr int64_t kBatchBytes = 1 << 18;

}  // namespace

bool ForEachRecord(const std::string& path, std::size_t size,
                   const std::function<void(const void* record)>& each) {
  support::RecordFile file;
  if (!support::OpenRecords(support::CreateIfMissing::kNo, static_cast<int64_t>(size),
                            support::RecordMode::kRead, path, &file)) {
    return false;
  }
  const int64_t batch = std::max<int64_t>(1, kBatchBytes / static_cast<int64_t>(size));
  std::vector<unsigned char> buffer(static_cast<std::size_t>(batch) * size);
  for (;;) {
    const int64_t count = file.ReadRecords(buffer.data(), batch);
    for (int64_t i = 0; i < count; ++i) each(buffer.data() + i * static_cast<int64_t>(size));
    if (count < batch) break;
  }
  support::CloseRecords(support::DeleteAfter::kNo, &file);
  return true;
}

AtomicRecordWriter::AtomicRecordWriter(std::string path)
    : path_(std::move(path)), temporary_(TemporaryPathFor(path_)) {}

AtomicRecordWriter::~AtomicRecordWriter() {
  if (committed_ || !file_.IsOpen()) return;
  file_.Close();
  platform::RemoveFile(temporary_);
}

void AtomicRecordWriter::Append(const void* record, std::size_t size) {
  if (failed_) return;
  if (!file_.IsOpen() && !file_.Open(temporary_, platform::OpenMode::kCreate)) {
    failed_ = true;
    return;
  }
  if (!file_.Write(record, static_cast<int64_t>(size))) {
    failed_ = true;
    return;
  }
  ++records_;
}

bool AtomicRecordWriter::Commit() {
  committed_ = true;
  if (records_ == 0 && !failed_) {
    platform::RemoveFile(path_);
    return !platform::FileExists(path_);
  }
  bool ok = !failed_ && file_.Sync();
  ok = file_.Close() && ok;
  ok = ok && platform::RenameFile(temporary_, path_);
  if (!ok) {
    // What stood there belongs to an older configuration: without it the next run reads
    // this list from the text.
    platform::RemoveFile(temporary_);
    platform::RemoveFile(path_);
  }
  return ok;
}

}  // namespace tessera::core
