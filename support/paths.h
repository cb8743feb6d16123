// paths.h -- path helpers: separators, directory trees, drives and free space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::support {

// `path` without one trailing separator (a root, "/", "\" or "C:\", is kept).
std::string RemoveTrailingSeparator(std::string_view path);

// A configured path in the platform's form: foreign separators turned into the platform's
// one, doubled separators reduced to one, one trailing separator removed (a path that is only
// the separator is kept). A path beginning with the separator gets the current drive in
// front on systems with drive letters (Windows); it is already absolute on POSIX.
std::string NormalisePath(std::string_view path);

// `directory` + separator + `name`; no separator is doubled, an empty directory gives
// `name` alone.
std::string JoinPath(std::string_view directory, std::string_view name);

// True when `name` names one entry of the directory it is joined to: not empty, not "."
// or "..", and without "/", "\", ":" (a drive or a stream) and control characters (a
// name that no line-based file could carry unchanged). Wildcards are the callers'
// concern. Names from outside (a TIC's File or Replaces value, a passtrou.dat entry)
// must pass before they build a path, so that they never reach beyond that directory.
bool IsPlainFileName(std::string_view name);

// The directory part of `path` (before its last separator), empty when it has none.
std::string DirectoryOf(std::string_view path);
// The name part of `path` (after its last separator).
std::string FileNameOf(std::string_view path);

// Creates `path` with every missing parent, trying each creation up to 4 times.
// True when the directory exists afterwards (also when it existed before).
bool MakeDirectories(std::string_view path);

// The drive number of a path: 1 for A, ... on systems with drive letters; 0 (the
// current drive) otherwise, which is every path on POSIX.
int DriveNumber(std::string_view path);

// Free bytes for the process on the file system holding `path`, capped at 2147483647;
// -1 when the file system cannot be queried.
int64_t FreeSpace(std::string_view path);

}  // namespace tessera::support
