// index_record_file.h -- reading and crash-safe writing of files of fixed-size records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/fs.h"

namespace tessera::core {

// Calls `each` with every whole record of `size` bytes of the file at `path`, in file
// order (a short record at the end is ignored; a read error ends the walk like the end
// of the file). False when the file cannot be opened.
bool ForEachRecord(const std::string& path, std::size_t size,
                   const std::function<void(const void* record)>& each);

template <typename Record>
bool ForEachRecordOf(const std::string& path, const std::function<void(const Record&)>& each) {
  return ForEachRecord(path, sizeof(Record),
                       [&](const void* record) { each(*static_cast<const Record*>(record)); });
}

// Builds a record file beside its final place: records go to `path` + ".TMP", and Commit
// syncs that file and renames it over `path`. A crash therefore leaves the old file or
// the new one, never a part. Without any record Commit removes `path` (an empty list
// has no file). A writer destroyed without Commit removes its temporary file.
class AtomicRecordWriter {
 public:
  explicit AtomicRecordWriter(std::string path);
  ~AtomicRecordWriter();
  AtomicRecordWriter(const AtomicRecordWriter&) = delete;
  AtomicRecordWriter& operator=(const AtomicRecordWriter&) = delete;

  // Appends one record; the temporary file is created at the first one. After a failure
  // every later call does nothing and Commit reports false.
  void Append(const void* record, std::size_t size);
  // True when the file is in place (or, without records, is gone). On a failure `path`
  // is removed too, so that the list is read from the text next time.
  bool Commit();

  static std::string TemporaryPathFor(const std::string& path) { return path + ".TMP"; }

 private:
  std::string path_;
  std::string temporary_;
  platform::File file_;
  int64_t records_ = 0;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace tessera::core
