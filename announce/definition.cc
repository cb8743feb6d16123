// definition.cc -- the group rule, the base type and the text of an announce definition.
#include "announce/definition.h"

#include <cstring>

#include "support/address.h"
#include "support/text.h"

namespace tessera::announce {

// Answers three questions about one definition: which fileechos it takes, which base type its
// messages need and which text stands for it. Null strings read as empty text here, and a null
// destination is what makes a definition echomail.
bool Covers(const TsAnnounce& definition, const TsFileecho* fileecho) {
  const char* groups = definition.groups == nullptr ? "" : definition.groups;
  // Just the bare star is a wildcard; in "A*" it is an ordinary character.
  if (std::strcmp(groups, "*") == 0) return true;
  if (fileecho == nullptr || fileecho->group == nullptr || fileecho->group[0] == '\0') {
    return false;
  }
  return std::strstr(groups, fileecho->group) != nullptr;
}

std::string BaseType(const TsAnnounce& definition) {
  static constexpr char kFormatLetters[] = "TFSJHU";
  // sizeof counts the closing NUL, hence the minus one: 0 to 5 pick a letter, 6 and above fall
  // back to 'T'.
  const char format = definition.base_format < sizeof kFormatLetters - 1
                          ? kFormatLetters[definition.base_format]
                          : 'T';
  return {definition.destination == nullptr ? 'E' : 'N', format};
}

std::string DefinitionText(const TsAnnounce& definition) {
  std::string text = support::NumberText(definition.base_format) + " " +
                     (definition.base_path == nullptr ? "" : definition.base_path) + " " +
                     (definition.from == nullptr ? "" : support::PrintAddress(*definition.from)) +
                     " " + (definition.groups == nullptr ? "" : definition.groups);
  if (definition.destination != nullptr) {
    text += " " + support::PrintAddress(*definition.destination);
  }
  return text;
}

}  // namespace tessera::announce
