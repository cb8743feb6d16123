// hatch_source.cc -- the files a file mask names, and whether they lie in the inbound.
#include "hatch/hatch_source.h"

#include "platform/fs.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::hatch {
namespace {

// Splits the -F value into directory and mask, lists the files that match, and tells whether two
// paths mean the same directory. SourceOf and CanonicalKey convert to native separators first, so
// the code after that looks for one separator only. SameDirectory compares the CanonicalKey of
// both paths. IsAbsolute expects a path converted in this way.
bool IsAbsolute(std::string_view path) {
  return (!path.empty() && path[0] == platform::Separator()) ||
         (path.size() > 1 && path[1] == ':');  // a drive letter
}

// `path` from the current directory on, without "." and ".." parts, as the disk spells
// it, upper-cased.
std::string CanonicalKey(std::string_view path) {
  const char separator = platform::Separator();
  const std::string native = platform::NativeSeparators(path);
  const std::string full =
      IsAbsolute(native) ? native : support::JoinPath(platform::CurrentDirectory(), native);
  if (full.empty()) return full;
  std::vector<std::string> parts;
  // With "/" as separator, "/a/./b/../In" leaves the parts "a" and "In", and the key is built from
  // "/a/In".
  for (std::size_t start = 0; start < full.size();) {
    std::size_t end = full.find(separator, start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      // A ".." with nothing left to remove is dropped, so the path cannot climb above its root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Splitting loses the leading separator, so it is put back here; a path with a drive letter
  // keeps the letter as its first part.
  std::string key = full[0] == separator ? std::string(1, separator) : std::string();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) key += separator;
    key += parts[i];
  }
  // Upper-cased last, so that Resolve still gets the path as it was spelled.
  return support::Upper(platform::Resolve(key));
}

}  // namespace

Source SourceOf(std::string_view file_mask) {
  const std::string path = platform::NativeSeparators(file_mask);
  const std::size_t separator = path.rfind(platform::Separator());
  if (separator == std::string::npos) return {platform::CurrentDirectory(), path};
  // For "/A.ZIP" the separator is at 0, and the directory must be "/" itself, not an empty string.
  return {separator == 0 ? path.substr(0, 1) : path.substr(0, separator),
          path.substr(separator + 1)};
}

std::vector<std::string> MatchingFiles(const Source& source) {
  std::vector<platform::DirEntry> entries;
  std::vector<std::string> names;
  // A mask value that ends in a separator leaves an empty name part and matches nothing.
  if (source.mask.empty() || !platform::FindFiles(source.directory, source.mask, &entries)) {
    return names;
  }
  for (const platform::DirEntry& entry : entries) {
    if (!entry.is_directory && !entry.hidden) names.push_back(entry.name);
  }
  return names;
}

bool SameDirectory(std::string_view a, std::string_view b) {
  return CanonicalKey(a) == CanonicalKey(b);
}

}  // namespace tessera::hatch
