// replace.h -- replacing macro names in a template line, whatever their letter case.
#pragma once

#include <string>
#include <string_view>

namespace tessera::templates {

// A template line with its code page 866 upper-case form kept beside it, so that a name
// search costs one scan however many names a pass tries.
class FoldedLine {
 public:
  explicit FoldedLine(std::string text);

  const std::string& text() const { return text_; }

  // Replaces, left to right, every occurrence of `upper_name` (compared in upper case) by
  // `value`. The line is cut to 255 characters after each insertion and the search goes on
  // just after the inserted value, so the value itself is not searched. Returns whether
  // anything was replaced. An empty name matches nothing.
  bool ReplaceName(std::string_view upper_name, std::string_view value);

 private:
  std::string text_;
  std::string upper_;
};

}  // namespace tessera::templates
