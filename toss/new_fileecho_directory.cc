// new_fileecho_directory.cc -- the directory of a fileecho the toss creates, from its area tag.
#include "toss/new_fileecho_directory.h"

#include "platform/fs.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// Turns an area tag into the path of a directory for a new fileecho. DirectoryNameOf makes the
// name, IsUsableDirectoryName tells whether it can be used, and NewFileechoDirectory joins it to
// the base and looks for a free variant if needed. Nothing is created here; an empty path means
// that no variant was free.
constexpr std::string_view kRemoved = "\"'*+,-./:;<=>?[\\]";
constexpr size_t kBaseName = 8;
constexpr size_t kShortName = 12;
constexpr size_t kShortestUnique = 4;
constexpr int kCounterEnd = 1000;

bool UsedByFileecho(const TsSetup& setup, const std::string& upper_path) {
  for (int32_t i = 0; i < support::ListCount(setup.fileechos); ++i) {
    const auto* fileecho = static_cast<const TsFileecho*>(support::ListItem(setup.fileechos, i));
    if (fileecho != nullptr && support::Upper(TextOf(fileecho->path)) == upper_path) return true;
  }
  return false;
}

// A candidate that another fileecho has, or that something else than a directory takes.
bool Taken(const TsSetup& setup, const std::string& candidate) {
  platform::DirEntry entry;
  // A path that Stat does not find is free at once; the walk over the fileechos is made only for a
  // directory that exists. Such a directory is still free when no fileecho uses it.
  if (!platform::Stat(candidate, &entry)) return false;
  return !entry.is_directory || UsedByFileecho(setup, support::Upper(candidate));
}

}  // namespace

std::string DirectoryNameOf(std::string_view area, bool long_names) {
  std::string rest;
  for (char c : area) {
    if (kRemoved.find(c) == std::string_view::npos || (long_names && c == '.')) rest += c;
  }
  if (long_names || rest.size() <= kBaseName) return rest;
  // NEW.AREA.12345 loses its dots, becomes NEWAREA1.2345 and is cut to NEWAREA1.234.
  return (rest.substr(0, kBaseName) + "." + rest.substr(kBaseName)).substr(0, kShortName);
}

bool IsUsableDirectoryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

std::string NewFileechoDirectory(const TsSetup& setup, std::string_view base,
                                 std::string_view name) {
  // Normalising joins them with one separator, however many the base ends with.
  const std::string path =
      support::NormalisePath(std::string(base) + platform::Separator() + std::string(name));
  // Long names and paths under 4 characters come back as they are, without a search.
  if (path.size() < kShortestUnique || setup.long_names || !Taken(setup, path)) return path;
  // Limits the counter to the last path component, so its digits never overwrite the base.
  const size_t name_size = path.size() - path.rfind(platform::Separator()) - 1;
  for (int n = 0; n < kCounterEnd; ++n) {
    const std::string digits = std::to_string(n);
    if (digits.size() > name_size) break;
    // Digits replace the end of the name and keep its length: NEWAREA1.234 is tried as
    // NEWAREA1.230, and at 10 as NEWAREA1.210.
    const std::string candidate =
        support::NormalisePath(path.substr(0, path.size() - digits.size()) + digits);
    if (!Taken(setup, candidate)) return candidate;
  }
  return std::string();
}

}  // namespace tessera::toss
