// replace.h -- replacing a macro name in a template line, whatever its letter case.
#pragma once

#include <string>
#include <string_view>

namespace tessera::templates {

// Replaces, left to right, every occurrence of `upper_name` in `*line` (compared in code
// page 866 upper case) by `value`. The line is cut to 255 characters after each insertion
// and the search goes on just after the inserted value, so the value itself is not
// searched. Returns whether anything was replaced. An empty name matches nothing.
bool ReplaceName(std::string* line, std::string_view upper_name, std::string_view value);

}  // namespace tessera::templates
