// sections.h -- a report template file split into its head, item and foot sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::templates {

// Template lines of each section, in file order.
struct Sections {
  std::vector<std::string> head;
  std::vector<std::string> item;
  std::vector<std::string> foot;

  void Clear();
};

// Reads the template `file`. A line whose first five characters are exactly "@head",
// "@item" or "@foot" (lower case) gives that section the rest of the line from its sixth
// character on; every other line is a comment. Lines are cut at 255 characters. Returns
// false, with the sections empty, when the file cannot be opened or is a directory.
bool LoadSections(std::string_view file, Sections* sections);

}  // namespace tessera::templates
