// fileecho_names.h -- the toss's lookup of a fileecho by its area tag.
//
// A hub has thousands of fileechos and every TIC asks for its own several times, so the
// names are indexed once per run instead of upper-cased and compared one by one. Fileechos
// created during the run are appended to the setup's list and picked up on the next lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tessera/plugin.h"

namespace tessera::toss {

class FileechoNames {
 public:
  // The first fileecho of `setup` whose name equals `area` with letter case ignored, or
  // nullptr.
  const TsFileecho* Find(const TsSetup& setup, std::string_view area);

 private:
  void CatchUp(const TsSetup& setup);

  const TsList* list_ = nullptr;
  int32_t indexed_ = 0;
  std::unordered_map<std::string, const TsFileecho*> by_name_;
};

}  // namespace tessera::toss
