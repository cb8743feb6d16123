// fileecho_names.cc -- the toss's lookup of a fileecho by its area tag.
#include "toss/fileecho_names.h"

#include "support/list.h"
#include "support/text.h"
#include "toss/tic_record.h"

namespace tessera::toss {

void FileechoNames::CatchUp(const TsSetup& setup) {
  const int32_t count = support::ListCount(setup.fileechos);
  // Another list, or one that shrank, cannot be caught up with: index it anew.
  if (setup.fileechos != list_ || count < indexed_) {
    list_ = setup.fileechos;
    indexed_ = 0;
    by_name_.clear();
  }
  for (; indexed_ < count; ++indexed_) {
    const auto* fileecho =
        static_cast<const TsFileecho*>(support::ListItem(setup.fileechos, indexed_));
    by_name_.try_emplace(support::Upper(TextOf(fileecho->name)), fileecho);
  }
}

const TsFileecho* FileechoNames::Find(const TsSetup& setup, std::string_view area) {
  CatchUp(setup);
  auto found = by_name_.find(support::Upper(area));
  return found != by_name_.end() ? found->second : nullptr;
}

}  // namespace tessera::toss
