// new_area_group_line.cc -- one NEWAREAGROUP line into a new-area group record.
#include <string>

#include "core/config_definitions.h"
#include "core/config_directory.h"
#include "core/fileecho_flags.h"
#include "core/records.h"
#include "support/address.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::core {
namespace {

bool IsAddress(std::string_view word, TsStoredAddress* address) {
  return support::ParseAddress(word, address) && address->zone != 0;
}

// "-P" + the hatch word's address, or empty when the word gives no hatch address.
std::string HatchFlag(std::string word) {
  if (word.rfind("-P", 0) == 0) word.erase(0, 2);
  TsStoredAddress address{};
  if (word.find('-') != std::string::npos || !IsAddress(word, &address)) return std::string();
  return "-P" + word;
}

// A flag word is appended once for each of the tokens it contains.
void AppendFlagWord(const std::string& word, std::string* flag_text) {
  for (const char* token : {"-S", "-R", "-0", "-V"}) {
    if (word.find(token) != std::string::npos) *flag_text += " " + word;
  }
}

}  // namespace

TsNewAreaGroup* ParseNewAreaGroupLine(std::string_view rest, const char* fileecho_dir,
                                      const TsAddress* main_address) {
  support::Words words(rest);
  TsStoredAddress uplink{};
  if (!IsAddress(words.First(), &uplink)) return nullptr;

  auto* group = NewRecord<TsNewAreaGroup>();
  group->uplink = support::NewAddress(uplink);
  group->links = support::NewList();
  std::string letter = words.Next();
  group->group = letter.empty() ? 0 : letter[0];

  std::string word = words.Next();
  if (!word.empty() && word[0] == '$') {
    group->base_path = support::CopyText(StoredPath(word.substr(1)).c_str());
    word = words.Next();
  } else {
    group->base_path = support::CopyText(fileecho_dir);
  }
  std::string flag_text = HatchFlag(word);
  for (word = words.Next(); !word.empty(); word = words.Next()) {
    TsStoredAddress link{};
    if (word[0] == '-') {
      AppendFlagWord(word, &flag_text);
    } else if (IsAddress(word, &link)) {
      support::ListAppend(group->links, support::NewAddress(link));
    }
  }
  if (!support::Trim(flag_text).empty()) {
    group->flags = NewRecord<TsFileechoFlags>();
    *group->flags = ParseFileechoFlags(flag_text, main_address);
  }
  return group;
}

}  // namespace tessera::core
