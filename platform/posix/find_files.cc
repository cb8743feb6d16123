// find_files.cc -- directory searches and facts about single paths.
#include <sys/stat.h>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

bool StatReal(const std::string& real, std::string_view name, DirEntry* out) {
  struct stat st;
  if (stat(real.c_str(), &st) != 0) return posix::Fail();
  out->name = name;
  out->is_directory = S_ISDIR(st.st_mode);
  out->hidden = name.starts_with('.');
  out->size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
  out->mtime = st.st_mtim.tv_sec;
  out->mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// A mask without wildcards names one entry, which the cache finds without reading the
// whole directory (callers test for single files this way in directories of 100,000).
bool IsPlainName(std::string_view mask) {
  return !mask.empty() && mask != "." && mask != ".." && !mask.ends_with('.') &&
         mask.find_first_of("*?/") == std::string_view::npos;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry a plain-name mask names; false when only reading the directory can tell,
// because the cache named a spelling that is gone.
bool FindOne(const std::string& prefix, std::string_view mask, std::vector<DirEntry>* out) {
  std::string real = Resolve(prefix + std::string(mask));
  std::string_view name = posix::FinalComponent(real);
  DirEntry entry;
  if (StatReal(real, name, &entry)) {
    out->push_back(std::move(entry));
    return true;
  }
  return name == mask;
}

}  // namespace

bool FindFiles(std::string_view dir, std::string_view mask, std::vector<DirEntry>* out) {
  out->clear();
  posix::OneCall call;
  std::string real = Resolve(dir.empty() ? std::string_view(".") : dir);
  std::string prefix = real;
  if (prefix.back() != '/') prefix += '/';
  if (IsPlainName(mask)) {
    if (!IsDirectory(real)) return posix::Fail();
    if (FindOne(prefix, mask, out)) return true;
  }
  std::vector<std::string> names;
  if (!posix::MatchingNames(real, mask, &names)) return posix::Fail();
  for (const std::string& name : names) {
    DirEntry entry;
    // An entry removed since the listing is simply not reported.
    if (StatReal(prefix + name, name, &entry)) out->push_back(std::move(entry));
  }
  return true;
}

bool Stat(std::string_view path, DirEntry* out) {
  posix::CheckedPath real(NativeSeparators(path));
  if (real.real().empty()) return posix::Fail(ENOENT);
  if (StatReal(real.real(), posix::FinalComponent(real.real()), out)) return true;
  return LastError() == ENOENT && real.Retry() &&
         StatReal(real.real(), posix::FinalComponent(real.real()), out);
}

}  // namespace tessera::platform
