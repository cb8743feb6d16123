// file_access.cc -- text and record files with the system's diagnostics and open-file count.
#include "support/file_access.h"

#include <algorithm>
#include <vector>

#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::support {
namespace {

int32_t g_open_files = 0;
constexpr std::size_t kTextBuffer = 16384;

void CountOpened() { ++g_open_files; }
void CountClosed() {
  if (g_open_files > 0) --g_open_files;
}

const char* StateWords(FileState state) {
  switch (state) {
    case FileState::kReading:
      return " already open for reading, send message to author!!";
    case FileState::kWriting:
      return " already open for writing, send message to author!!";
    default:
      return " already open for reading and writing, send message to author!!";
  }
}

// The check every open makes first: a variable that is still open is a caller's bug.
bool CheckClosed(FileState state, const std::string& bound_name) {
  if (state == FileState::kClosed) return true;
  Log('!', "File " + bound_name + StateWords(state));
  return false;
}

// The check every close makes first: closing twice is a caller's bug.
bool CheckOpen(FileState state) {
  if (state != FileState::kClosed) return true;
  Log('!', "File already closed, send message to author!!");
  return false;
}

// The end of every close: the variable is closed now, whatever the platform said, so the
// count goes down; a failure of the close or of the deletion is reported.
bool FinishClose(bool ok, DeleteAfter remove, const std::string& name, const char* error_words) {
  CountClosed();
  if (remove == DeleteAfter::kYes) ok = platform::RemoveFile(name) && ok;
  if (!ok) Log('D', error_words + std::to_string(platform::LastError()));
  return ok;
}

bool CreateEmpty(const std::string& name) {
  platform::File file;
  return file.Open(name, platform::OpenMode::kCreate) && file.Close();
}

// Opens `name` in `mode`; with `create`, a failed open makes an empty file and retries.
bool OpenWithCreate(platform::File* file, const std::string& name, platform::OpenMode mode,
                    CreateIfMissing create) {
  if (file->Open(name, mode)) return true;
  return create == CreateIfMissing::kYes && CreateEmpty(name) && file->Open(name, mode);
}

}  // namespace

void LogWriteFailure(std::string_view path) {
  Log('!', "Cannot write " + std::string(path) + ": " + platform::LastErrorText());
}

int32_t OpenFileCount() { return g_open_files; }

// ---- text files ----

TextFile::~TextFile() {
  if (state_ == FileState::kClosed) return;
  Flush();
  file_.Close();
  CountClosed();
}

bool OpenText(CreateIfMissing create, TextMode mode, std::string_view name, TextFile* file) {
  if (!CheckClosed(file->state_, file->name_)) return false;
  if (!name.empty()) file->name_ = std::string(name);
  bool opened = false;
  switch (mode) {
    case TextMode::kRead:
      opened = OpenWithCreate(&file->file_, file->name_, platform::OpenMode::kRead, create);
      break;
    case TextMode::kAppend:
      // Append needs an existing file unless creating is allowed.
      opened = (create == CreateIfMissing::kYes || platform::FileExists(file->name_)) &&
               file->file_.Open(file->name_, platform::OpenMode::kAppend);
      break;
    case TextMode::kRewrite:
      opened = file->file_.Open(file->name_, platform::OpenMode::kCreate);
      break;
  }
  if (!opened) return false;
  file->state_ = mode == TextMode::kRead ? FileState::kReading : FileState::kWriting;
  file->buffer_.clear();
  file->buffer_pos_ = 0;
  file->end_of_file_ = false;
  CountOpened();
  return true;
}

bool CloseText(DeleteAfter remove, TextFile* file) {
  if (!CheckOpen(file->state_)) return false;
  bool ok = file->Flush();
  ok = file->file_.Close() && ok;
  file->state_ = FileState::kClosed;
  file->buffer_.clear();
  return FinishClose(ok, remove, file->name_, "Error with TFClose: ");
}

bool TextFile::Fill() {
  if (end_of_file_) return false;
  buffer_.erase(0, buffer_pos_);
  buffer_pos_ = 0;
  std::size_t kept = buffer_.size();
  buffer_.resize(kept + kTextBuffer);
  int64_t got = file_.Read(buffer_.data() + kept, static_cast<int64_t>(kTextBuffer));
  buffer_.resize(kept + static_cast<std::size_t>(std::max<int64_t>(got, 0)));
  if (got <= 0) end_of_file_ = true;
  return got > 0;
}

bool TextFile::Flush() {
  if (state_ != FileState::kWriting || buffer_.empty()) return true;
  bool ok = file_.Write(buffer_.data(), static_cast<int64_t>(buffer_.size()));
  buffer_.clear();
  return ok;
}

bool TextFile::AtEnd() {
  if (state_ != FileState::kReading) return true;
  return buffer_pos_ >= buffer_.size() && !Fill();
}

bool TextFile::ReadLine(std::string* line) {
  line->clear();
  if (AtEnd()) return false;
  for (;;) {
    std::size_t end = buffer_.find('\n', buffer_pos_);
    std::size_t stop = end == std::string::npos ? buffer_.size() : end;
    if (line->size() < kMaxText) {
      line->append(buffer_, buffer_pos_, std::min(stop - buffer_pos_, kMaxText - line->size()));
    }
    if (end != std::string::npos) {
      buffer_pos_ = end + 1;
      break;
    }
    buffer_pos_ = buffer_.size();
    if (!Fill()) break;
  }
  // A line cut at 255 may have lost its CR already; only a kept one is removed.
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

bool TextFile::Write(std::string_view text) {
  if (state_ != FileState::kWriting) return false;
  buffer_.append(text);
  return buffer_.size() < kTextBuffer || Flush();
}

bool TextFile::WriteLine(std::string_view text) {
  if (state_ != FileState::kWriting) return false;
  buffer_.append(text);
  buffer_.append("\r\n");
  return buffer_.size() < kTextBuffer || Flush();
}

// ---- record files ----

RecordFile::~RecordFile() {
  if (state_ == FileState::kClosed) return;
  file_.Close();
  CountClosed();
}

bool OpenRecords(CreateIfMissing create, int64_t record_size, RecordMode mode,
                 std::string_view name, RecordFile* file) {
  if (!CheckClosed(file->state_, file->name_)) return false;
  if (!name.empty()) file->name_ = std::string(name);
  file->record_size_ = std::max<int64_t>(record_size, 1);
  bool opened = false;
  switch (mode) {
    case RecordMode::kRead:
      opened = OpenWithCreate(&file->file_, file->name_, platform::OpenMode::kRead, create);
      break;
    case RecordMode::kUpdate:
      opened = OpenWithCreate(&file->file_, file->name_, platform::OpenMode::kReadWrite,
                              CreateIfMissing::kYes) &&
               file->file_.Seek(file->file_.Size());
      if (!opened) file->file_.Close();
      break;
    case RecordMode::kRewrite:
      opened = file->file_.Open(file->name_, platform::OpenMode::kCreate);
      break;
  }
  if (!opened) return false;
  file->state_ = mode == RecordMode::kRead ? FileState::kReading : FileState::kReadingWriting;
  CountOpened();
  return true;
}

bool CloseRecords(DeleteAfter remove, RecordFile* file) {
  if (!CheckOpen(file->state_)) return false;
  bool ok = file->file_.Close();
  file->state_ = FileState::kClosed;
  return FinishClose(ok, remove, file->name_, "Error with FClose: ");
}

int64_t RecordFile::ReadRecords(void* records, int64_t count) {
  if (state_ == FileState::kClosed) return -1;
  int64_t got = file_.Read(records, count * record_size_);
  if (got < 0) return -1;
  if (got % record_size_ != 0) {
    // A partial record at the end is not a record: leave the position before it.
    file_.Seek(file_.Position() - got % record_size_);
  }
  return got / record_size_;
}

bool RecordFile::ReadRecord(void* record) { return ReadRecords(record, 1) == 1; }

bool RecordFile::WriteRecords(const void* records, int64_t count) {
  if (state_ != FileState::kReadingWriting) return false;
  return file_.Write(records, count * record_size_);
}

bool RecordFile::WriteRecord(const void* record) { return WriteRecords(record, 1); }

bool RecordFile::Seek(int64_t index) {
  return state_ != FileState::kClosed && index >= 0 && file_.Seek(index * record_size_);
}

int64_t RecordFile::Position() const {
  if (state_ == FileState::kClosed) return -1;
  int64_t at = file_.Position();
  return at < 0 ? -1 : at / record_size_;
}

int64_t RecordFile::Count() const {
  if (state_ == FileState::kClosed) return -1;
  int64_t size = file_.Size();
  return size < 0 ? -1 : size / record_size_;
}

bool RecordFile::Truncate() {
  if (state_ != FileState::kReadingWriting) return false;
  int64_t at = file_.Position();
  return at >= 0 && file_.Truncate(at);
}

bool RecordFile::Sync() { return state_ != FileState::kClosed && file_.Sync(); }

// ---- files as a whole ----

bool EraseFile(std::string_view name) { return FileExists(name) && platform::RemoveFile(name); }

bool FileExists(std::string_view name) {
  if (name.find_first_of("*?") == std::string_view::npos) return platform::FileExists(name);
  std::string directory = DirectoryOf(name);
  std::vector<platform::DirEntry> entries;
  if (!platform::FindFiles(directory.empty() ? "." : directory, FileNameOf(name), &entries)) {
    return false;
  }
  return std::any_of(entries.begin(), entries.end(),
                     [](const platform::DirEntry& entry) { return !entry.is_directory; });
}

}  // namespace tessera::support
