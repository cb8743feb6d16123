// dir_cache.h -- the run's cache of directory listings behind case-insensitive lookups.
//
// Each listed directory keeps its names in a NameTable, so one lookup costs the same in a
// directory of ten entries or of 100,000, and searches are answered from the listing.
// A listing is kept current by change notices where the directory can be watched; then
// nothing another process does there makes the cache read it again, unless notices were
// lost. Where it cannot be watched, a listing is trusted while the directory's
// modification time is the one it was read at; otherwise a name is checked directly on
// disk before the directory is read again. Either way no answer names an entry that was
// gone, or misses one that was there, before the call began.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform::posix {

// Within one call of the layer the cache takes the change notices once, at its start: a
// call promises to see every change made before it began, and its own. Lookups nested in
// it (a rename's two paths, a copy's files) take none of their own; `fresh` takes them
// again, for a retry after the entry was not where the cache said.
class OneCall {
 public:
  explicit OneCall(bool fresh = false);
  ~OneCall();
  OneCall(const OneCall&) = delete;
  OneCall& operator=(const OneCall&) = delete;
};

// Resolve() of fs.h for a path that already has native separators.
std::string ResolveNative(std::string_view path);

// The resolved form of a path (native separators) for a call that tries it at once with a
// system call of its own. When the cache holds every component in the spelling given, the
// path is taken as it is, without the notices: should the call succeed, the entry is there
// in that spelling, which is what a fresh lookup would answer too. Otherwise, or once the
// call fails, the path is resolved as ResolveNative() does.
class CheckedPath {
 public:
  explicit CheckedPath(std::string_view native);
  const std::string& real() const { return real_; }
  // Taken from the cache unchecked: the call must show the entry is there. A call that
  // would create it Renew()s the path first.
  bool unconfirmed() const { return unconfirmed_; }
  // For a call that failed with ENOENT: the entry may have been renamed since it was
  // resolved, or was not there in that spelling, so the path is resolved afresh. True when
  // that gives another path, worth one more try.
  bool Retry();
  // Resolves afresh, with the notices taken; true when that gives another path.
  bool Renew();

 private:
  std::string native_;
  std::string real_;
  bool unconfirmed_ = false;
};

// The last component of a path, trailing separators ignored ("/" stays "/").
std::string_view FinalComponent(std::string_view path);

// The names of directory `real_dir` (a resolved path) matching the DOS mask `mask`, in
// the listing's order, without "." and "..". From the cached listing when it is current,
// else from the directory read afresh. False when the directory cannot be read.
bool MatchingNames(const std::string& real_dir, std::string_view mask,
                   std::vector<std::string>* names);

// Keeps the cache true across one change the layer makes to the entry at `real_path`
// (a resolved path): construct it before the change, and call Added() or Removed() once
// the change has succeeded.
class EntryChange {
 public:
  explicit EntryChange(std::string_view real_path);
  void Added();
  void Removed();
  // Added() for a directory the layer has just made, which is listed (or known empty)
  // at once, so that filling it never reads it again.
  void DirectoryMade();

 private:
  void Finish(bool added);

  std::string dir_key_;  // empty when the path names no entry ("/", ".", "..")
  std::string name_;
  bool listing_current_ = false;
};

// Whether listings are kept current by change notices where possible (the default) or
// by modification times only. Switching forgets every listing; for tests of both ways.
void UseChangeNotices(bool on);

}  // namespace tessera::platform::posix
