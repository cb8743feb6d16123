// sections.cc -- a report template file split into its head, item and foot sections.
#include "template/sections.h"

#include "platform/fs.h"
#include "support/file_access.h"

namespace tessera::templates {

void Sections::Clear() {
  head.clear();
  item.clear();
  foot.clear();
}

bool LoadSections(std::string_view file, Sections* sections) {
  sections->Clear();
  // A folder of that name is no template, though POSIX would open it for reading.
  if (platform::DirectoryExists(file)) return false;
  support::TextFile text;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, file, &text)) {
    return false;
  }
  std::string line;
  while (text.ReadLine(&line)) {
    const std::string_view marker = std::string_view(line).substr(0, 5);
    std::vector<std::string>* section = marker == "@head"   ? &sections->head
                                        : marker == "@item" ? &sections->item
                                        : marker == "@foot" ? &sections->foot
                                                            : nullptr;
    if (section != nullptr) section->push_back(line.substr(5));
  }
  support::CloseText(support::DeleteAfter::kNo, &text);
  return true;
}

}  // namespace tessera::templates
