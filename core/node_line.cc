// node_line.cc -- one NODE line into a link record.
#include <string>

#include "core/config_definitions.h"
#include "core/link_flags.h"
#include "core/records.h"
#include "support/address.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::core {

TsLink* ParseNodeLine(std::string_view rest, const TsLinkFlags& defaults) {
  std::string line = support::TrimRest(rest);
  support::Words words(line);
  TsStoredAddress address{};
  if (!support::ParseAddress(words.First(), &address) || address.zone == 0) return nullptr;

  std::string name = "SysOp";
  std::string password;
  std::string groups;
  std::string flag_word;
  char flavour = 0;
  for (std::string word = words.Next(); !word.empty(); word = words.Next()) {
    switch (word[0]) {
      case '%': groups = word.substr(1); break;
      case '+':
      case '-': flag_word = word; break;
      case '&': flavour = word.size() > 1 ? word[1] : 0; break;
      case '"': {
        // The name runs from the first quote to the line's last character, case kept,
        // and ends the line.
        std::size_t quote = line.find('"');
        name = quote + 1 < line.size() ? line.substr(quote + 1, line.size() - quote - 2) : std::string();
        break;
      }
      default: password = word; break;
    }
    if (word[0] == '"') break;
  }

  auto* link = NewRecord<TsLink>();
  link->address = support::NewAddress(address);
  link->name = support::CopyText(name.c_str());
  link->password = support::CopyText(password.c_str());
  link->flags = defaults;
  link->flags.default_group = 0;
  if (!flag_word.empty()) ParseLinkFlags(flag_word, &link->flags);
  link->groups = support::CopyText(groups.c_str());
  link->route_flavour = flavour;
  return link;
}

}  // namespace tessera::core
