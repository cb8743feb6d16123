// file_access.h -- text and record files with the system's diagnostics and open-file count.
//
// Every open and close returns a success flag. Misuse (opening a file that is still open,
// closing one that is closed) is logged as a programming error with mark "!" and never
// stops the run; platform failures of a close are logged with mark "D". Callers log
// their own message for a failed open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace tessera::support {

// Files opened through this layer and not yet closed (never below 0).
int32_t OpenFileCount();

// Logs why the last write to `path` failed, for the caller's own message to follow (a full
// disk says so): "!" "Cannot write <path>: <the system's reason>".
void LogWriteFailure(std::string_view path);

enum class FileState { kClosed, kReading, kWriting, kReadingWriting };
enum class CreateIfMissing { kNo, kYes };
enum class DeleteAfter { kNo, kYes };

// Text file modes: read; append (writes at the end); rewrite (create or truncate).
enum class TextMode { kRead = 1, kAppend = 2, kRewrite = 3 };

// A text file read and written line by line. Lines are written with CR LF; reading
// accepts LF or CR LF and gives at most 255 characters of a line (the rest of a longer
// line is skipped). A TextFile that is destroyed while open is closed quietly.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  FileState state() const { return state_; }
  const std::string& name() const { return name_; }

  // Next line into `*line` (without its line end). False at the end of the file, on a
  // read error, or when the file is not open for reading.
  bool ReadLine(std::string* line);
  // True when no more line can be read.
  bool AtEnd();
  // Writes `text` (WriteLine adds CR LF). False when not open for writing or on failure.
  bool Write(std::string_view text);
  bool WriteLine(std::string_view text);

 private:
  friend bool OpenText(CreateIfMissing, TextMode, std::string_view, TextFile*);
  friend bool CloseText(DeleteAfter, TextFile*);
  bool Fill();
  bool Flush();

  platform::File file_;
  FileState state_ = FileState::kClosed;
  std::string name_;
  std::string buffer_;  // read-ahead or pending output
  std::size_t buffer_pos_ = 0;
  bool end_of_file_ = false;
};

// Opens `file` in `mode`. With kYes, a failed read or append open creates an empty file
// and opens it again in the same mode. An empty `name` keeps the name bound to `file`.
// If `file` is still open, nothing is opened, "File <name> already open for ..." is
// logged with the name of the file still open, and false returned.
bool OpenText(CreateIfMissing create, TextMode mode, std::string_view name, TextFile* file);
// Closes `file`, deleting it with DeleteAfter::kYes. Logs "File already closed, send
// message to author!!" for a closed file, "Error with TFClose: <n>" on a platform failure.
bool CloseText(DeleteAfter remove, TextFile* file);

// Record file modes: read only; read and write with the position at the end (the file is
// created when missing); rewrite (create or truncate).
enum class RecordMode { kRead = 1, kUpdate = 2, kRewrite = 3 };

// A file of fixed-size records. A RecordFile destroyed while open is closed quietly.
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  FileState state() const { return state_; }
  const std::string& name() const { return name_; }
  int64_t record_size() const { return record_size_; }

  // Reads the next whole record into `record`. False at the end, on a short record or
  // error, or when not open.
  bool ReadRecord(void* record);
  // Reads up to `count` records; returns how many were read (0 at the end, -1 on error).
  int64_t ReadRecords(void* records, int64_t count);
  // Writes one record at the position. False when not writable or on failure.
  bool WriteRecord(const void* record);
  bool WriteRecords(const void* records, int64_t count);
  // Moves to record `index` (0-based). False when not open or on failure.
  bool Seek(int64_t index);
  // Record index of the position, and the number of whole records in the file.
  int64_t Position() const;
  int64_t Count() const;
  // Cuts the file at the position.
  bool Truncate();
  // Flushes the written records to stable storage. False when not open or on failure.
  bool Sync();

 private:
  friend bool OpenRecords(CreateIfMissing, int64_t, RecordMode, std::string_view, RecordFile*);
  friend bool CloseRecords(DeleteAfter, RecordFile*);

  platform::File file_;
  FileState state_ = FileState::kClosed;
  std::string name_;
  int64_t record_size_ = 1;
};

// Opens `file` with records of `record_size` bytes (at least 1). With kYes, a failed
// read-only open creates the file and opens it again read only. Misuse as OpenText.
bool OpenRecords(CreateIfMissing create, int64_t record_size, RecordMode mode,
                 std::string_view name, RecordFile* file);
// As CloseText, with "Error with FClose: <n>" on a platform failure. Either close leaves
// the variable closed and counted down even when the platform reported a failure.
bool CloseRecords(DeleteAfter remove, RecordFile* file);

// True when `name` existed and was deleted.
bool EraseFile(std::string_view name);
// True when a directory search for `name` (which may be a mask) finds an entry that is
// not a directory.
bool FileExists(std::string_view name);

}  // namespace tessera::support
