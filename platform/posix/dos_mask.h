// dos_mask.h -- DOS-style file masks ("*.TIC", "QZ??????.*"), matched without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace tessera::platform::posix {

// A mask prepared once for matching many names: "*" stands for any run of characters,
// "?" for one character, letters compare in CP866 upper case. As on DOS, a trailing ".*"
// also matches a name without extension, so "*.*" and "*" match every name, and a
// trailing "." matches only names without extension ("README." finds README).
class DosMask {
 public:
  explicit DosMask(std::string_view mask);
  bool Matches(std::string_view name) const;

 private:
  // A glob in upper case. The characters before its first "*" and after its last one
  // must sit at the ends of every name it matches: checked first, they turn most names
  // away at a glance.
  struct Glob {
    std::string text;
    size_t head = 0;
    size_t tail = 0;
    bool starred = false;

    explicit Glob(std::string_view mask);
    bool Matches(std::string_view name) const;
  };
  enum class Ending { kPlain, kDotStar, kDot };

  Glob whole_;
  Glob shortened_;  // the mask without its ".*" or "."
  Ending ending_;
};

}  // namespace tessera::platform::posix
