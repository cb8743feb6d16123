// dir_cache.h -- the run's cache of directory listings behind case-insensitive lookups.
//
// Each listed directory keeps a hash map from the CP866 upper-cased name to its on-disk
// spellings, so one lookup costs the same in a directory of ten entries or of 100,000.
// A listing is trusted while the directory's modification time is the one it was read
// at; a name that is not found in a listing that is no longer trusted re-lists the
// directory, which finds files the mailer added behind the layer's back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform::posix {

// Resolve() of fs.h for a path that already has native separators.
std::string ResolveNative(std::string_view path);

// For a call that failed with ENOENT on `*real`, resolved from `path` (native separators):
// if the cache gave the final component another spelling than the caller's, that entry
// may have gone behind the layer's back, so its directory is read again and `*real`
// resolved afresh. True when that gives another path, worth one more try.
bool ResolveAgain(std::string_view path, std::string* real);

// The last component of a path, trailing separators ignored ("/" stays "/").
std::string_view FinalComponent(std::string_view path);

// Reads the directory `real_dir` afresh and refreshes the cache from it. Stores its names
// in directory order, without "." and "..". False when it cannot be read.
bool ListDirectory(const std::string& real_dir, std::vector<std::string>* names);

// Keeps the cache true across one change the layer makes to the entry at `real_path`
// (a resolved path): construct it before the change, and call Added() or Removed() once
// the change has succeeded.
class EntryChange {
 public:
  explicit EntryChange(std::string_view real_path);
  void Added();
  void Removed();
  // Added() for a directory the layer has just made: it is known to be empty and is
  // cached as such, so filling it never re-lists it.
  void DirectoryMade();

 private:
  void Finish(bool added);

  std::string dir_key_;  // empty when the path names no entry ("/", ".", "..")
  std::string name_;
  bool listing_current_ = false;
};

}  // namespace tessera::platform::posix
