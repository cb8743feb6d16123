// dos_mask.cc -- DOS-style mask matching for FindFiles.
#include "platform/posix/dos_mask.h"

#include "platform/cp866.h"

namespace tessera::platform::posix {
namespace {

bool SameLetter(char a, char b) {
  return Cp866Upper(static_cast<unsigned char>(a)) == Cp866Upper(static_cast<unsigned char>(b));
}

// Glob match with backtracking to the last '*'; linear in practice.
bool Glob(std::string_view name, std::string_view mask) {
  size_t n = 0, m = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && SameLetter(mask[m], name[n])))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesDosMask(std::string_view name, std::string_view mask) {
  if (Glob(name, mask)) return true;
  bool has_extension = name.find('.') != std::string_view::npos;
  if (mask.ends_with(".*")) return Glob(name, mask.substr(0, mask.size() - 2));
  if (mask.ends_with('.') && !has_extension) return Glob(name, mask.substr(0, mask.size() - 1));
  return false;
}

}  // namespace tessera::platform::posix
