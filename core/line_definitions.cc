// line_definitions.cc -- the list readers of the one-line definitions: ANNOUNCE,
// NEWAREAGROUP and NODE.
#include <string>
#include <vector>

#include "core/config_definitions.h"
#include "core/definitions.h"
#include "core/index_files.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "support/list.h"

namespace tessera::core {
namespace {

// The rests of the lines of `keyword` that are not empty.
std::vector<std::string> Rests(const ParseContext& context, const char* keyword) {
  std::vector<std::string> rests;
  for (int32_t index : context.lines.Matching(keyword)) {
    std::string rest = context.lines.RestOf(index);
    if (!rest.empty()) rests.push_back(std::move(rest));
  }
  return rests;
}

using IndexReader = bool (*)(const std::string& home, std::vector<std::string>* line_texts);

// The line texts from the index file in index mode, else from the configuration.
std::vector<std::string> LineTexts(const ParseContext& context, IndexReader reader, const char* keyword) {
  std::vector<std::string> texts;
  if (State().index_mode && reader(context.home, &texts)) return texts;
  return Rests(context, keyword);
}

}  // namespace

void ReadAnnounces(ParseContext& context) {
  Log('*', "CORE.DLL: Reading ANNOUNCE definition ...");
  TsList* list = support::NewList();
  for (const std::string& text : LineTexts(context, ReadAnnounceIndex, "ANNOUNCE")) {
    if (TsAnnounce* announce = ParseAnnounceLine(text)) support::ListAppend(list, announce);
  }
  context.setup->announces = list;
  Log('I', "CORE.DLL: " + std::to_string(list->count) + " announce definition succesfully readed.");
}

void ReadNewAreaGroups(ParseContext& context) {
  Log('*', "CORE.DLL: Reading NEWAREAGROUP definition ...");
  TsList* list = support::NewList();
  for (const std::string& text : LineTexts(context, ReadNewAreaIndex, "NEWAREAGROUP")) {
    TsNewAreaGroup* group = ParseNewAreaGroupLine(text, context.setup->fileecho_dir, MainAddress(*context.setup));
    if (group != nullptr) support::ListAppend(list, group);
  }
  context.setup->new_area_groups = list;
  Log('I', "CORE.DLL: " + std::to_string(list->count) + " newareagroup definition succesfully readed.");
}

LinkIndex ReadLinks(ParseContext& context) {
  Log('*', "CORE.DLL: Reading NODE definition ...");
  TsList* list = support::NewList();
  std::vector<std::string> texts = LineTexts(context, ReadLinkIndex, "NODE");
  for (const std::string& text : texts) {
    if (TsLink* link = ParseNodeLine(text, State().default_link_flags)) support::ListAppend(list, link);
  }
  context.setup->links = list;
  Log('I', "CORE.DLL: " + std::to_string(texts.size()) + " nodes succesfully reading.");
  return LinkIndex(list);
}

}  // namespace tessera::core
