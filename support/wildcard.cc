// wildcard.cc -- the file-name wildcard match used for fileecho masks.
#include "support/wildcard.h"

namespace tessera::support {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || name.empty()) return false;
  if (pattern == "*") return true;
  if (pattern.find_first_of("*?") == std::string_view::npos) return pattern == name;

  std::size_t at = 0;  // position in the name
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '*') {
      if (i + 1 == pattern.size()) return true;
      std::size_t dot = pattern[i + 1] == '.' ? name.find('.') : name.find('.', at);
      at = dot == std::string_view::npos ? name.size() : dot;
    } else if (c == '?') {
      if (at < name.size()) ++at;
    } else if (c == '.' && at == name.size()) {
      // A name without extension has an empty one.
    } else if (name.size() > i) {
      if (at >= name.size() || name[at] != c) return false;
      ++at;
    }
  }
  return at >= name.size();
}

}  // namespace tessera::support
