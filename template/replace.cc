// replace.cc -- replacing macro names in a template line, whatever their letter case.
#include "template/replace.h"

#include <utility>

#include "support/text.h"

namespace tessera::templates {

FoldedLine::FoldedLine(std::string text) : text_(std::move(text)), upper_(support::Upper(text_)) {}

bool FoldedLine::ReplaceName(std::string_view upper_name, std::string_view value) {
  if (upper_name.empty()) return false;
  std::size_t found = upper_.find(upper_name);
  if (found == std::string::npos) return false;
  const std::string upper_value = support::Upper(value);
  while (found != std::string::npos) {
    text_.replace(found, upper_name.size(), value);
    upper_.replace(found, upper_name.size(), upper_value);
    if (text_.size() > support::kMaxText) {
      text_.resize(support::kMaxText);
      upper_.resize(support::kMaxText);
    }
    const std::size_t next = found + value.size();
    if (next > text_.size()) break;
    found = upper_.find(upper_name, next);
  }
  return true;
}

}  // namespace tessera::templates
