// link_copy.h -- the link copy: the fixed 338-byte form of a link record.
//
// The toss, the mailer request and the TIC writer pass links in this form; CORE.DLL stores
// LINKS.CIX records in it.
#pragma once

#include "tessera/plugin.h"

namespace tessera::support {

// Address, name, password (cut to 8), the rendering of the flags, groups and route
// flavour of `link`; every other byte zero.
void FillLinkRecord(const TsLink& link, TsLinkCopy* out);

// The first link of `links` (a TsList of TsLink*) whose address has the zone, net, node
// and point of `address`; nullptr for zone 0 or when there is none.
const TsLink* FindLink(const TsList* links, const TsStoredAddress& address);

}  // namespace tessera::support
