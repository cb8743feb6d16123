// dir_watch.h -- notices of entries added to and removed from directories (inotify).
//
// The directory cache keeps a watched listing current from these notices instead of
// reading the directory again. Where a directory cannot be watched (no notifications on
// this system, a limit reached, or a file system whose other users' changes would not be
// reported, such as a network share) Watch() says so and the cache falls back on the
// directory's modification time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tessera::platform::posix {

enum class Notice {
  kCreated,  // `name` was created in the directory
  kMovedIn,  // `name` was moved into the directory, perhaps over an entry of that name
  kRemoved,  // `name` was deleted or moved away
  kGone,     // the directory itself was deleted or moved; its watch has ended
  kLost,     // notices were dropped: any watched directory may have changed (watch -1)
};

class DirectoryWatches {
 public:
  DirectoryWatches() = default;
  ~DirectoryWatches();
  DirectoryWatches(const DirectoryWatches&) = delete;
  DirectoryWatches& operator=(const DirectoryWatches&) = delete;

  // Starts watching directory `path` and returns the watch's number, or -1 when it
  // cannot be watched. Every notice for a change made after this call is delivered.
  // A directory reached by two paths has one watch number.
  int Watch(const std::string& path);
  void Unwatch(int watch);
  // Hands every notice that has arrived since the last call to `handle`, in order.
  void Deliver(const std::function<void(int watch, Notice, std::string_view name)>& handle);

  // Off: Watch() always fails and every watch ends (the tests check the fallback so).
  void Enable(bool on);

 private:
  void Close();

  int fd_ = -1;
  bool unavailable_ = false;  // the system refused an instance: do not ask again
  bool enabled_ = true;
};

}  // namespace tessera::platform::posix
