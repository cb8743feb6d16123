// fs.h -- files, directories and paths with Windows semantics on every platform.
//
// Every path the system handles goes through this layer. Paths are byte strings in the
// system's code page. On POSIX a lookup resolves each component case-insensitively
// (code page 866 upper case), preferring an exact match; a name that does not exist
// yet keeps the spelling the caller gave, unless an entry differing only in case exists,
// which is then used instead. Directory listings are cached for the run and kept true
// for changes made through this layer and, by change notices or the directory's time,
// for those other programs make: no answer names an entry that is gone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform {

// The platform's path separator ('/' on POSIX, '\\' on Win32).
char Separator();

// A configured path with the foreign separator turned into the platform's one.
std::string NativeSeparators(std::string_view path);

// The real path of `path`: every existing component replaced by its on-disk spelling,
// the components that do not exist kept as given. Relative paths stay relative.
std::string Resolve(std::string_view path);

// Directory entry as a search returns it. `mtime` is seconds since 1970 (UTC) and
// `mtime_ns` the same time in nanoseconds, as finely as the file system keeps it (what
// tells apart two changes within one second). `hidden` is true for a name beginning
// with "." on POSIX.
struct DirEntry {
  std::string name;
  bool is_directory = false;
  bool hidden = false;
  int64_t size = 0;
  int64_t mtime = 0;
  int64_t mtime_ns = 0;
};

// Entries of directory `dir` whose names match the DOS-style mask (`*`, `?`, case-
// insensitive; "*.*" and "*" match every name), in the order of the directory's listing
// (entries added since it was read last); "." and ".." are never returned. A mask without wildcards
// names one entry and finds at most one (the one Resolve() names), without reading the whole
// directory.
// `*out` is replaced; subdirectories are included, flagged. False (see LastError()) when
// the directory cannot be read.
bool FindFiles(std::string_view dir, std::string_view mask, std::vector<DirEntry>* out);

// Facts about one path (resolved as above). False when nothing exists there.
bool Stat(std::string_view path, DirEntry* out);

bool FileExists(std::string_view path);       // exists and is not a directory
bool DirectoryExists(std::string_view path);  // exists and is a directory

// Each returns true on success and, on failure, leaves the reason in LastError().
bool RemoveFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);  // replaces `to` if present
// Renames `from` to `to` only when nothing is named `to`: false, with LastError() EEXIST
// (ERROR_ALREADY_EXISTS), when something is, so a name another program takes at the same
// moment is never taken over. A file system without links (POSIX) gives its own error.
bool RenameNew(std::string_view from, std::string_view to);
bool MakeDirectory(std::string_view path);  // one level
bool RemoveDirectory(std::string_view path);
// Sets the modification time to `mtime` seconds and `nanoseconds` since 1970 (UTC), as
// finely as the file system keeps it.
bool SetFileTime(std::string_view path, int64_t mtime, int32_t nanoseconds = 0);

// Bytes available to the process on the file system holding `path` (capped by callers).
// Returns -1 when the file system cannot be queried.
int64_t FreeSpace(std::string_view path);

std::string CurrentDirectory();

// The drive letter `path` begins with ("C" of C:\x), upper case; 0 when it names none,
// which is every path on POSIX.
char DriveLetter(std::string_view path);
// The current drive ("C:") that a path beginning with the separator lies on; empty on POSIX,
// where such a path is already absolute.
std::string CurrentDrive();

// Error number (errno style) and its text for the last failed call of this layer.
int LastError();
std::string LastErrorText();
// True when the last failed call failed for lack of room (a full disk or quota).
bool LastErrorIsFullDisk();
// Forgets the last failure, so that a caller can tell whether the calls after it failed.
void ClearLastError();

// How a file is opened.
enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write
  kCreate,     // create or truncate, read and write
  kAppend,     // create if missing, writes go to the end
  kCreateNew,  // create, failing if the file exists (an exclusive flag file)
};

// Advisory byte-range locks, the convention of message bases that other programs share:
// shared locks coexist, an exclusive one excludes every other holder.
enum class LockKind { kShared, kExclusive };

// An open file; closes itself when destroyed. Not copyable.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Closes the file open before, if any. False on failure (see LastError()); the File
  // stays closed then.
  bool Open(std::string_view path, OpenMode mode);
  bool IsOpen() const { return handle_ >= 0; }
  // Number of bytes read (0 at the end), -1 on error.
  int64_t Read(void* buffer, int64_t size);
  // Like Read, but from `offset` on and without moving the position: one system call
  // where Seek and Read take two, for reading parts of a large file.
  int64_t ReadAt(int64_t offset, void* buffer, int64_t size);
  // True when all bytes were written.
  bool Write(const void* data, int64_t size);
  bool Write(std::string_view text) {
    return Write(text.data(), static_cast<int64_t>(text.size()));
  }
  bool Seek(int64_t offset);
  int64_t Position() const;
  int64_t Size() const;
  bool Truncate(int64_t size);
  bool Sync();  // flush to stable storage
  // Locks bytes [offset, offset + length) (a shared lock needs the file open for reading,
  // an exclusive one for writing), waiting up to `wait_ms` milliseconds for other holders
  // to let go; another open File of the same process is another holder. False when they
  // did not, or on failure (see LastError()). The lock lasts until the file is closed.
  bool Lock(LockKind kind, int64_t offset, int64_t length, int wait_ms);
  bool Close();  // false if the platform reported a failure

 private:
  int handle_ = -1;
};

// Whole-file helpers. False on failure.
bool ReadWholeFile(std::string_view path, std::string* contents);
// Writes a temporary file beside `path`, syncs it and renames it over `path`, so a crash
// leaves either the old or the new contents, never a half-written file.
bool WriteFileAtomically(std::string_view path, std::string_view contents);
// The same, the file taking the permissions of `permissions_of` when that exists (so that a
// backup copy is as private as the file it saves); otherwise as above.
bool WriteFileAtomically(std::string_view path, std::string_view contents,
                         std::string_view permissions_of);

}  // namespace tessera::platform
