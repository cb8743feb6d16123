// link_copy.cc -- the link copy: the fixed 338-byte form of a link record.
#include "support/link_copy.h"

#include <cstring>

#include "support/address.h"
#include "support/flag_texts.h"
#include "support/list.h"
#include "support/pascal_field.h"
#include "support/text.h"

namespace tessera::support {
void FillLinkRecord(const TsLink& link, TsLinkCopy* out) {
  std::memset(out, 0, sizeof(*out));
  const TsShortAddress address =
      link.address == nullptr ? TsShortAddress{} : ToShort(*link.address);
  out->zone = address.zone;
  out->net = address.net;
  out->node = address.node;
  out->point = address.point;
  SetPascalField(out->name, TextOf(link.name));
  SetPascalField(out->password, TextOf(link.password));
  SetPascalField(out->flags, RenderLinkFlags(link.flags));
  SetPascalField(out->groups, TextOf(link.groups));
  out->route_flavour = link.route_flavour;
}

const TsLink* FindLink(const TsList* links, const TsStoredAddress& address) {
  if (address.zone == 0) return nullptr;
  for (int32_t i = 0; i < ListCount(links); ++i) {
    const auto* link = static_cast<const TsLink*>(ListItem(links, i));
    if (link->address != nullptr && SameAddress(ToStored(*link->address), address)) return link;
  }
  return nullptr;
}

}  // namespace tessera::support
