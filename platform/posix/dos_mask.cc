// dos_mask.cc -- DOS-style mask matching for FindFiles.
#include "platform/posix/dos_mask.h"

#include "platform/posix/upper_byte.h"

namespace tessera::platform::posix {
namespace {

// Matches names in stages: Glob's constructor puts the mask in upper case and measures the fixed
// text before its first star and after its last, Matches compares those ends and then backtracks
// through the middle. DosMask tries the whole mask first and, if that fails, the one without its
// special ending. The mask side is already upper case, so only the name's bytes are converted
// during comparison. Callers keep both ranges inside their strings.
bool SameAt(std::string_view name, size_t at, std::string_view text, size_t from, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char want = text[from + i];
    if (want != '?' && UpperByte(name[at + i]) != static_cast<unsigned char>(want)) return false;
  }
  return true;
}

std::string_view Shortened(std::string_view mask) {
  if (mask.ends_with(".*")) return mask.substr(0, mask.size() - 2);
  if (mask.ends_with('.')) return mask.substr(0, mask.size() - 1);
  return mask;
}

}  // namespace

DosMask::Glob::Glob(std::string_view mask) {
  text = UpperCase(mask);
  size_t first = text.find('*');
  starred = first != std::string::npos;
  head = starred ? first : text.size();
  tail = starred ? text.size() - text.rfind('*') - 1 : 0;
}

bool DosMask::Glob::Matches(std::string_view name) const {
  if (!starred) return name.size() == text.size() && SameAt(name, 0, text, 0, text.size());
  // The length test goes first: it keeps name.size() - tail from wrapping below zero and the two
  // ends from sharing characters, so "a*a" (head 1, tail 1) refuses "a".
  if (name.size() < head + tail || !SameAt(name, 0, text, 0, head) ||
      !SameAt(name, name.size() - tail, text, text.size() - tail, tail)) {
    return false;
  }
  // Between the ends: backtracking to the last "*"; linear in practice.
  size_t n = head, m = head;
  size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (m < text.size() && text[m] == '*') {
      star = m++;
      resume = n;
    } else if (m < text.size() && SameAt(name, n, text, m, 1)) {
      ++n;
      ++m;
    } else if (star != std::string::npos) {
      // The last star takes one more character and the rest is tried again: with "*ab?" and
      // "abcabd" it grows to "abc", and "abd" then fits.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < text.size() && text[m] == '*') ++m;
  return m == text.size();
}

DosMask::DosMask(std::string_view mask)
    : whole_(mask),
      shortened_(Shortened(mask)),
      ending_(mask.ends_with(".*")  ? Ending::kDotStar
              : mask.ends_with('.') ? Ending::kDot
                                    : Ending::kPlain) {}

bool DosMask::Matches(std::string_view name) const {
  if (whole_.Matches(name)) return true;
  switch (ending_) {
    case Ending::kDotStar:
      return shortened_.Matches(name);
    case Ending::kDot:
      return name.find('.') == std::string_view::npos && shortened_.Matches(name);
    case Ending::kPlain:
      return false;
  }
  return false;
}

}  // namespace tessera::platform::posix
