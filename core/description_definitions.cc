// description_definitions.cc -- fileecho descriptions from FELIST.CIX or the FECHODESCDIR files.
#include <string>
#include <vector>

#include "core/config_directory.h"
#include "core/definitions.h"
#include "core/index_files.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "platform/fs.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::core {
namespace {

// One description file line: "NAME description" or "NAME,DESCRIPTION,...".
void AddDescriptionLine(TsList* list, const std::string& line) {
  std::string text = support::TrimLeft(line);
  std::string first_word = text.substr(0, text.find(' '));
  if (first_word.empty() || first_word == ";") return;
  std::size_t comma = first_word.find(',');
  if (comma != std::string::npos) {
    std::size_t next = text.find(',', comma + 1);
    std::string description = text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    InsertDescription(list, support::Upper(text.substr(0, comma)), support::Upper(description));
    return;
  }
  InsertDescription(list, support::Upper(first_word), support::Trim(text.substr(first_word.size())));
}

// Reads every file of `directory`; stops at the first that cannot be opened.
void ReadDescriptionFiles(TsList* list, const std::string& directory) {
  std::vector<platform::DirEntry> entries;
  if (!platform::FindFiles(directory, "*", &entries)) return;
  for (const platform::DirEntry& entry : entries) {
    if (entry.is_directory || entry.hidden) continue;
    std::string path = support::JoinPath(directory, entry.name);
    support::TextFile file;
    if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) {
      Log('!', "CORE.DLL: Unable open fechoarea bone file: " + path);
      return;
    }
    std::string line;
    while (file.ReadLine(&line)) AddDescriptionLine(list, line);
    support::CloseText(support::DeleteAfter::kNo, &file);
  }
}

}  // namespace

void ReadDescriptions(ParseContext& context) {
  Log('*', "CORE.DLL: Reading fechoarea bone ...");
  TsSetup& setup = *context.setup;
  if (setup.descriptions == nullptr) setup.descriptions = support::NewList();
  bool from_index = State().index_mode &&
                    ReadDescriptionIndex(context.home, [&](const std::string& name, const std::string& description) {
                      InsertDescription(setup.descriptions, name, description);
                    });
  std::string directory = context.lines.First("FECHODESCDIR");
  if (!from_index && !directory.empty()) {
    ReadDescriptionFiles(setup.descriptions, StoredPath(directory));
  }
  Log('I', "CORE.DLL: " + std::to_string(setup.descriptions->count) + " fechoarea succesfully descripted.");
}

}  // namespace tessera::core
