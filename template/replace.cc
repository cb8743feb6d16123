// replace.cc -- replacing a macro name in a template line, whatever its letter case.
#include "template/replace.h"

#include "support/text.h"

namespace tessera::templates {

bool ReplaceName(std::string* line, std::string_view upper_name, std::string_view value) {
  if (upper_name.empty()) return false;
  // The upper-case form is kept beside the line and edited the same way, so each search
  // costs one scan instead of a fresh conversion of the line.
  std::string upper = support::Upper(*line);
  const std::string upper_value = support::Upper(value);
  bool replaced = false;
  std::size_t found = upper.find(upper_name);
  while (found != std::string::npos) {
    line->replace(found, upper_name.size(), value);
    upper.replace(found, upper_name.size(), upper_value);
    if (line->size() > support::kMaxText) {
      line->resize(support::kMaxText);
      upper.resize(support::kMaxText);
    }
    replaced = true;
    const std::size_t next = found + value.size();
    if (next > line->size()) break;
    found = upper.find(upper_name, next);
  }
  return replaced;
}

}  // namespace tessera::templates
