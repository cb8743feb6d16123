// dir_cache.cc -- cached directory listings and the component-by-component resolution.
#include "platform/posix/dir_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <unordered_set>

#include "platform/cp866.h"

namespace tessera::platform::posix {
namespace {

// A listing read this long after the directory last changed is known to be complete:
// any later change gives the directory a newer time even on file systems that keep
// times in whole (FAT: two) seconds.
constexpr int64_t kSettleSeconds = 2;

struct Stamp {
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

unsigned char UpperByte(char c) { return Cp866Upper(static_cast<unsigned char>(c)); }

// Hash and equality of names in CP866 upper case, usable with string_view keys so that a
// lookup allocates nothing.
struct UpperHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : name) hash = (hash ^ UpperByte(c)) * 1099511628211ull;
    return static_cast<size_t>(hash ^ (hash >> 32));
  }
};

struct UpperEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (UpperByte(a[i]) != UpperByte(b[i])) return false;
    }
    return true;
  }
};

struct Listing {
  std::unordered_multiset<std::string, UpperHash, UpperEqual> names;  // on-disk spellings
  Stamp mtime;
  bool trusted = false;
};

// Keyed by the absolute, lexically normal directory path; ordered so that the listings
// below a directory form one range. A plain static, so that a library carrying this layer
// (CORE.DLL, the plug-ins) frees it when it is unloaded.
std::map<std::string, Listing>& Cache() {
  static std::map<std::string, Listing> cache;
  return cache;
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string CurrentDirectoryKey() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

// Follows one component from the directory key `*dir` lexically, in place.
void Enter(std::string* dir, std::string_view component) {
  if (component == ".") return;
  if (component == "..") {
    size_t slash = dir->rfind('/');
    if (slash != std::string::npos) dir->resize(slash == 0 ? 1 : slash);
    return;
  }
  if (dir->empty() || dir->back() != '/') *dir += '/';
  *dir += component;
}

bool DirectoryStamp(const std::string& dir, Stamp* stamp) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  stamp->seconds = st.st_mtim.tv_sec;
  stamp->nanoseconds = st.st_mtim.tv_nsec;
  return true;
}

bool StillCurrent(const std::string& dir, const Listing& listing) {
  Stamp now;
  return listing.trusted && DirectoryStamp(dir, &now) && now == listing.mtime;
}

bool ReadListing(const std::string& dir, Listing* listing, std::vector<std::string>* names) {
  Listing fresh;
  if (!DirectoryStamp(dir, &fresh.mtime)) return false;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return false;
  while (const dirent* entry = readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    fresh.names.emplace(name);
    if (names != nullptr) names->emplace_back(name);
  }
  closedir(handle);
  fresh.trusted = now.tv_sec - fresh.mtime.seconds > kSettleSeconds;
  *listing = std::move(fresh);
  return true;
}

// The on-disk spelling of `name` in a listing: the exact one if present, else one that
// differs only in case; nullptr when there is none.
const std::string* FindName(const Listing& listing, std::string_view name) {
  auto [first, last] = listing.names.equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (*it == name) return &*it;
  }
  return first == last ? nullptr : &*first;
}

enum class Lookup { kFound, kMissing, kUnlistable };

Lookup FindEntry(const std::string& dir, std::string_view name, std::string* real) {
  auto& cache = Cache();
  auto it = cache.find(dir);
  if (it != cache.end()) {
    if (const std::string* found = FindName(it->second, name)) {
      *real = *found;
      return Lookup::kFound;
    }
    if (StillCurrent(dir, it->second)) return Lookup::kMissing;
  }
  Listing listing;
  if (!ReadListing(dir, &listing, nullptr)) {
    if (it != cache.end()) cache.erase(it);
    return Lookup::kUnlistable;
  }
  it = cache.insert_or_assign(dir, std::move(listing)).first;
  if (const std::string* found = FindName(it->second, name)) {
    *real = *found;
    return Lookup::kFound;
  }
  return Lookup::kMissing;
}

template <typename Visit>
void ForEachComponent(std::string_view path, Visit visit) {
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) visit(path.substr(start, end - start));
    start = end + 1;
  }
}

std::string AbsoluteKey(std::string_view path) {
  std::string key = !path.empty() && path[0] == '/' ? "/" : CurrentDirectoryKey();
  ForEachComponent(path, [&](std::string_view component) { Enter(&key, component); });
  return key;
}

void DropSubtree(const std::string& path) {
  auto& cache = Cache();
  cache.erase(path);
  std::string prefix = path + "/";
  auto it = cache.lower_bound(prefix);
  while (it != cache.end() && it->first.starts_with(prefix)) it = cache.erase(it);
}

}  // namespace

std::string ResolveNative(std::string_view path) {
  bool absolute = !path.empty() && path[0] == '/';
  std::string key = absolute ? "/" : CurrentDirectoryKey();
  std::string out = absolute ? "/" : "";
  bool resolving = true;  // false once a component is missing: nothing below it exists
  ForEachComponent(path, [&](std::string_view component) {
    std::string real(component);
    if (resolving && component != "." && component != "..") {
      if (FindEntry(key, component, &real) == Lookup::kMissing) resolving = false;
    }
    Enter(&key, real);
    if (!out.empty() && out.back() != '/') out += '/';
    out += real;
  });
  if (path.size() > 1 && path.back() == '/' && out.back() != '/') out += '/';
  return out;
}

std::string_view FinalComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

bool ResolveAgain(std::string_view path, std::string* real) {
  std::string_view real_name = FinalComponent(*real);
  if (FinalComponent(path) == real_name) return false;
  std::string_view parent(real->data(), static_cast<size_t>(real_name.data() - real->data()));
  Cache().erase(AbsoluteKey(parent));
  std::string again = ResolveNative(path);
  if (again == *real) return false;
  *real = std::move(again);
  return true;
}

bool ListDirectory(const std::string& real_dir, std::vector<std::string>* names) {
  std::string key = AbsoluteKey(real_dir);
  Listing listing;
  if (!ReadListing(key, &listing, names)) return false;
  Cache().insert_or_assign(key, std::move(listing));
  return true;
}

EntryChange::EntryChange(std::string_view real_path) {
  std::string_view name = FinalComponent(real_path);
  if (name.empty() || name == "." || name == ".." || name == "/") return;
  dir_key_ = AbsoluteKey(real_path.substr(0, static_cast<size_t>(name.data() - real_path.data())));
  name_ = name;
  auto& cache = Cache();
  auto it = cache.find(dir_key_);
  listing_current_ = it != cache.end() && StillCurrent(dir_key_, it->second);
}

void EntryChange::Added() { Finish(true); }
void EntryChange::Removed() { Finish(false); }

void EntryChange::DirectoryMade() {
  Finish(true);
  if (dir_key_.empty()) return;
  std::string path = Join(dir_key_, name_);
  Listing empty;
  if (!DirectoryStamp(path, &empty.mtime)) return;
  empty.trusted = true;
  Cache().insert_or_assign(path, std::move(empty));
}

void EntryChange::Finish(bool added) {
  if (dir_key_.empty()) return;
  // Whatever was listed below the entry's old or new self is stale now.
  DropSubtree(Join(dir_key_, name_));
  auto& cache = Cache();
  auto it = cache.find(dir_key_);
  if (it == cache.end()) return;
  Listing& listing = it->second;
  auto [first, last] = listing.names.equal_range(name_);
  auto exact = first;
  while (exact != last && *exact != name_) ++exact;
  if (added && exact == last) listing.names.insert(name_);
  if (!added && exact != last) listing.names.erase(exact);
  // Our own change moved the directory's time; the listing stays trusted only if it
  // was current before the change.
  Stamp after;
  if (listing_current_ && DirectoryStamp(dir_key_, &after)) {
    listing.mtime = after;
  } else {
    listing.trusted = false;
  }
}

}  // namespace tessera::platform::posix
