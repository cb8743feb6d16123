// report_item.h -- one record of a report's item section (robot replies, announcements).
#pragma once

#include <string>
#include <vector>

namespace tessera::templates {

// Each text becomes a variable of the item section (see RenderItem); the item owns
// copies of everything it was given.
struct ReportItem {
  std::string area;                // @area@
  std::string status;              // @status@
  std::string area_desc;           // @areadesc@
  std::string security;            // @security@
  std::string from;                // @from@
  std::string origin;              // @origin@
  std::string file;                // @file@
  std::string size;                // @size@
  std::string file_desc;           // @filedesc@, or the long description when too long
  std::vector<std::string> long_desc;  // @longdesc1@, @longdesc2@, ...
  std::string aka_to_use;          // @akatouse@
};

}  // namespace tessera::templates
