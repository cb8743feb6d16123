// links_lines.cc -- a fileecho's subscribers written as "Links" lines of its block.
#include "robot/links_lines.h"

#include "support/address.h"
#include "support/links_lines.h"
#include "support/list.h"

namespace tessera::robot {

std::vector<std::string> LinksLines(const TsFileecho& fileecho) {
  std::vector<TsStoredAddress> links;
  for (int32_t i = 0; i < support::ListCount(fileecho.subscriptions); ++i) {
    const auto* subscription =
        static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    if (subscription->address != nullptr)
      links.push_back(support::ToStored(*subscription->address));
  }
  return support::LinksLines(links);
}

}  // namespace tessera::robot
