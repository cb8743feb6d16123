// dir_cache.cc -- cached directory listings and the component-by-component resolution.
#include "platform/posix/dir_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>

#include "platform/posix/dir_watch.h"
#include "platform/posix/dos_mask.h"
#include "platform/posix/name_filter.h"
#include "platform/posix/name_table.h"
#include "platform/posix/upper_byte.h"

namespace tessera::platform::posix {
namespace {

// An unwatched listing read this long after the directory last changed is known to be
// complete: any later change gives the directory a newer time even on file systems that
// keep times in whole (FAT: two) seconds.
constexpr int64_t kSettleSeconds = 2;

// A listing nobody searched keeps its names spelled out up to this many; beyond, only a
// filter of them (8 to 11 bytes a name instead of some 80), so that a directory that is
// only written into costs little however many names a run adds to it.
constexpr size_t kSpelledAtMost = 4096;

struct Stamp {
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

struct Listing {
  NameTable names;    // unless filtered
  NameFilter filter;  // filtered: which names it may hold; a hit is checked on disk
  bool filtered = false;
  bool spelled = false;  // searched, or a name was sought there in another spelling: no filter
  int watch = -1;        // its change notices keep the listing current; -1: its time does
  bool lost = false;     // watched, but notices were lost: read it again before use
  Stamp mtime;           // unwatched: the directory's time when it was read
  bool settled = false;  // unwatched: read long enough after its last change
};

using Listings = std::map<std::string, Listing>;

// Listings are keyed by the absolute, lexically normal directory path, ordered so that
// the listings below a directory form one range. A plain static, so that a library
// carrying this layer (CORE.DLL, the plug-ins) frees it and ends its watches when it is
// unloaded.
struct Cache {
  Listings listings;
  std::multimap<int, std::string> keys_by_watch;  // two paths may reach one directory
  DirectoryWatches watches;
  int calls = 0;  // OneCall scopes open
};

Cache& TheCache() {
  static Cache cache;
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

Stamp StampOf(const struct stat& st) { return Stamp{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}; }

bool DirectoryStamp(const std::string& dir, Stamp* stamp) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  *stamp = StampOf(st);
  return true;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A filter leaves out the names spelled in upper case, as this system writes its own (the
// outgoing TICs): a lookup looks for that spelling on disk first, so only the others need
// the filter, and a directory the run fills with its own names keeps nothing of them.
void AddToFilter(NameFilter* filter, std::string_view name) {
  if (!InUpperCase(name)) filter->Add(name);
}

void Filter(Listing* listing) {
  NameFilter filter;
  listing->names.ForEach([&](const std::string& name) { AddToFilter(&filter, name); });
  listing->filter = std::move(filter);
  listing->names = NameTable();
  listing->filtered = true;
}

void AddName(Listing* listing, std::string_view name) {
  if (listing->filtered) {
    AddToFilter(&listing->filter, name);
    return;
  }
  listing->names.Add(name);
  if (!listing->spelled && listing->names.size() > kSpelledAtMost) Filter(listing);
}

// A filter keeps the name: the check on disk that a hit costs tells it is gone.
void RemoveName(Listing* listing, std::string_view name) {
  if (!listing->filtered) listing->names.Remove(name);
}

void Forget(Listings::iterator it) {
  Cache& cache = TheCache();
  if (int watch = it->second.watch; watch >= 0) {
    bool shared = false;
    auto [first, last] = cache.keys_by_watch.equal_range(watch);
    while (first != last) {
      if (first->second == it->first) {
        first = cache.keys_by_watch.erase(first);
      } else {
        shared = true;
        ++first;
      }
    }
    if (!shared) cache.watches.Unwatch(watch);
  }
  cache.listings.erase(it);
}

// Forgets the listing of `path` and every listing below it.
void DropSubtree(const std::string& path) {
  Listings& listings = TheCache().listings;
  if (auto it = listings.find(path); it != listings.end()) Forget(it);
  std::string prefix = Join(path, "");
  for (auto it = listings.lower_bound(prefix);
       it != listings.end() && it->first.starts_with(prefix);) {
    Forget(it++);
  }
}

void Apply(int watch, Notice notice, std::string_view name) {
  Cache& cache = TheCache();
  if (notice == Notice::kLost) {
    for (auto& [key, listing] : cache.listings) {
      if (listing.watch >= 0) listing.lost = true;
    }
    return;
  }
  std::vector<std::string> keys;
  auto [first, last] = cache.keys_by_watch.equal_range(watch);
  for (; first != last; ++first) keys.push_back(first->second);
  for (const std::string& key : keys) {
    auto it = cache.listings.find(key);
    if (it == cache.listings.end()) continue;
    switch (notice) {
      case Notice::kCreated:
        AddName(&it->second, name);
        break;
      case Notice::kMovedIn:  // may have replaced a directory listed below
        AddName(&it->second, name);
        DropSubtree(Join(key, name));
        break;
      case Notice::kRemoved:
        RemoveName(&it->second, name);
        DropSubtree(Join(key, name));
        break;
      case Notice::kGone:
      case Notice::kLost:
        DropSubtree(key);
        break;
    }
  }
}

// Brings every watched listing up to date with the changes made so far.
void TakeNotices() { TheCache().watches.Deliver(Apply); }

bool IsCurrent(const std::string& dir, const Listing& listing) {
  if (listing.watch >= 0) return !listing.lost;
  Stamp now;
  return listing.settled && DirectoryStamp(dir, &now) && now == listing.mtime;
}

// Reads the directory of `it` into its listing, watching it first where possible, so
// that no change made while it is read goes unnoticed.
bool Refresh(Listings::iterator it) {
  Cache& cache = TheCache();
  const std::string& dir = it->first;
  Listing& listing = it->second;
  if (listing.watch < 0) {
    listing.watch = cache.watches.Watch(dir);
    if (listing.watch >= 0) cache.keys_by_watch.emplace(listing.watch, dir);
  }
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    return false;
  }
  DIR* handle = fdopendir(fd);
  if (handle == nullptr) {
    close(fd);
    return false;
  }
  // A filtered listing is read into its filter straight away, never spelled out whole.
  bool into_filter = listing.filtered && !listing.spelled;
  NameTable names;
  NameFilter filter;
  // Most file systems give a directory some 20 to 40 bytes per entry.
  if (!into_filter) names.Reserve(static_cast<size_t>(st.st_size / 32));
  while (const dirent* entry = readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (into_filter) {
      AddToFilter(&filter, name);
    } else {
      names.Add(name);
    }
  }
  closedir(handle);
  listing.names = std::move(names);
  listing.filter = std::move(filter);
  listing.filtered = into_filter;
  if (!into_filter && !listing.spelled && listing.names.size() > kSpelledAtMost) Filter(&listing);
  listing.lost = false;
  listing.mtime = StampOf(st);
  listing.settled = now.tv_sec - listing.mtime.seconds > kSettleSeconds;
  return true;
}

Listing* Known(const std::string& dir) {
  Listings& listings = TheCache().listings;
  auto it = listings.find(dir);
  return it == listings.end() ? nullptr : &it->second;
}

// Reads `dir` afresh into its listing; nullptr, and no listing, when it cannot be read
// (errno tells why).
Listing* Read(const std::string& dir) {
  auto it = TheCache().listings.try_emplace(dir).first;
  if (Refresh(it)) return &it->second;
  int error = errno;
  Forget(it);
  errno = error;
  return nullptr;
}

// For an unwatched listing that is not current: the name as given, or the spelling the
// listing knows, checked on disk, which spares reading the directory again.
bool CheckDirectly(const std::string& dir, Listing* listing, std::string_view name,
                   std::string* real) {
  if (EntryExists(Join(dir, name))) {
    AddName(listing, name);
    *real = name;
    return true;
  }
  if (listing->filtered) return false;
  const std::string* known = listing->names.Find(name);
  if (known == nullptr || *known == name || !EntryExists(Join(dir, *known))) return false;
  *real = *known;
  return true;
}

enum class Lookup { kFound, kMissing, kUnlistable };

// Reads `dir` afresh, spelled out from now on, as a search or a lookup in another
// spelling needs it.
Listing* ReadSpelled(const std::string& dir) {
  TheCache().listings[dir].spelled = true;
  return Read(dir);
}

Lookup FindEntry(const std::string& dir, std::string_view name, std::string* real) {
  Listing* listing = Known(dir);
  // Where no spelled-out listing answers, a name there in the spelling given is taken at
  // once: directories only looked into for names that exist (a mailer's view of the files
  // it queues) are never read, and a filter is not asked.
  if ((listing == nullptr || listing->filtered) && EntryExists(Join(dir, name))) {
    *real = name;
    return Lookup::kFound;
  }
  if (listing == nullptr || !IsCurrent(dir, *listing)) {
    if (listing != nullptr && listing->watch < 0 && CheckDirectly(dir, listing, name, real)) {
      return Lookup::kFound;
    }
    listing = Read(dir);
    if (listing == nullptr) return Lookup::kUnlistable;
  }
  if (listing->filtered) {
    if (!InUpperCase(name)) {
      std::string upper = UpperCase(name);
      if (EntryExists(Join(dir, upper))) {
        *real = std::move(upper);
        return Lookup::kFound;
      }
    }
    if (!listing->filter.MayHold(name)) return Lookup::kMissing;
    // Gone since, or there in another spelling, which only the names tell.
    listing = ReadSpelled(dir);
    if (listing == nullptr) return Lookup::kUnlistable;
  }
  const std::string* found = listing->names.Find(name);
  if (found == nullptr) return Lookup::kMissing;
  *real = *found;
  return Lookup::kFound;
}

// Whether the cache holds `name` in `dir` in this very spelling, without a look at the
// disk or at the notices: a watched listing that names it, or whose filter may hold it.
bool KnownAsGiven(const std::string& dir, std::string_view name) {
  Listing* listing = Known(dir);
  if (listing == nullptr || listing->watch < 0 || listing->lost) return false;
  if (listing->filtered) return InUpperCase(name) || listing->filter.MayHold(name);
  const std::string* found = listing->names.Find(name);
  return found != nullptr && *found == name;
}

// Builds the resolved form of `path` from the spelling `spell(dir_key, component, &real)`
// gives each component other than "." and ".."; it answers false to stop, and so does this.
template <typename Spell>
bool Walk(std::string_view path, std::string* out, Spell spell) {
  bool absolute = !path.empty() && path[0] == '/';
  std::string key = absolute ? "/" : CurrentDirectoryKey();
  *out = absolute ? "/" : "";
  bool walking = true;
  ForEachComponent(path, [&](std::string_view component) {
    if (!walking) return;
    std::string real(component);
    if (component != "." && component != ".." && !spell(key, component, &real)) {
      walking = false;
      return;
    }
    Enter(&key, real);
    if (!out->empty() && out->back() != '/') *out += '/';
    *out += real;
  });
  if (walking && path.size() > 1 && path.back() == '/' && out->back() != '/') *out += '/';
  return walking;
}

}  // namespace

OneCall::OneCall(bool fresh) {
  if (TheCache().calls++ == 0 || fresh) TakeNotices();
}

OneCall::~OneCall() { --TheCache().calls; }

std::string ResolveNative(std::string_view path) {
  OneCall call;
  std::string out;
  bool resolving = true;  // false once a component is missing: nothing below it exists
  Walk(path, &out, [&](const std::string& dir, std::string_view component, std::string* real) {
    if (resolving && FindEntry(dir, component, real) == Lookup::kMissing) resolving = false;
    return true;
  });
  return out;
}

CheckedPath::CheckedPath(std::string_view native) : native_(native) {
  unconfirmed_ =
      Walk(native, &real_, [](const std::string& dir, std::string_view component, std::string*) {
        return KnownAsGiven(dir, component);
      });
  if (!unconfirmed_) real_ = ResolveNative(native);
}

bool CheckedPath::Retry() {
  if (!unconfirmed_ && real_ == native_) return false;  // no spelling came from the cache
  return Renew();
}

bool CheckedPath::Renew() {
  unconfirmed_ = false;
  std::string again;
  {
    OneCall call(/*fresh=*/true);
    again = ResolveNative(native_);
  }
  if (again == real_) return false;
  real_ = std::move(again);
  return true;
}

std::string_view FinalComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

bool MatchingNames(const std::string& real_dir, std::string_view mask,
                   std::vector<std::string>* names) {
  OneCall call;
  std::string key = AbsoluteKey(real_dir);
  Listing* listing = Known(key);
  if (listing == nullptr || listing->filtered || !IsCurrent(key, *listing)) {
    listing = ReadSpelled(key);
  } else {
    listing->spelled = true;
  }
  if (listing == nullptr) return false;
  DosMask matcher(mask);
  listing->names.ForEach([&](const std::string& name) {
    if (matcher.Matches(name)) names->push_back(name);
  });
  return true;
}

EntryChange::EntryChange(std::string_view real_path) {
  std::string_view name = FinalComponent(real_path);
  if (name.empty() || name == "." || name == ".." || name == "/") return;
  // No notices taken: the lookup that gave `real_path` took them, and a watched listing
  // takes this change in directly and again, to no effect, from its notice.
  dir_key_ = AbsoluteKey(real_path.substr(0, static_cast<size_t>(name.data() - real_path.data())));
  name_ = name;
  Listing* listing = Known(dir_key_);
  listing_current_ = listing != nullptr && IsCurrent(dir_key_, *listing);
}

void EntryChange::Added() { Finish(true); }
void EntryChange::Removed() { Finish(false); }

void EntryChange::DirectoryMade() {
  Finish(true);
  if (dir_key_.empty()) return;
  // Listed at once: a directory made a moment ago holds nothing, or next to nothing.
  Listing* made = Read(Join(dir_key_, name_));
  // Unwatched, its time moves with the first change to it, made by us or not.
  if (made != nullptr && made->watch < 0) made->settled = true;
}

void EntryChange::Finish(bool added) {
  if (dir_key_.empty()) return;
  // Whatever was listed below the entry's old or new self is stale now.
  DropSubtree(Join(dir_key_, name_));
  Listing* listing = Known(dir_key_);
  if (listing == nullptr) return;
  if (added) {
    AddName(listing, name_);
  } else {
    RemoveName(listing, name_);
  }
  if (listing->watch >= 0) return;  // its notices tell the rest
  // Our own change moved the directory's time; the listing stays trusted only if it
  // was current before the change.
  Stamp after;
  if (listing_current_ && DirectoryStamp(dir_key_, &after)) {
    listing->mtime = after;
  } else {
    listing->settled = false;
  }
}

void UseChangeNotices(bool on) {
  Cache& cache = TheCache();
  while (!cache.listings.empty()) Forget(cache.listings.begin());
  cache.watches.Enable(on);
}

}  // namespace tessera::platform::posix
