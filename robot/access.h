// access.h -- which fileechos a link may have, and in which mode.
#pragma once

#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::robot {

// The link's levels against the fileecho's securities. Condition A: the send security is
// at most the link's +S level; condition B: the receive security is at most its +W level.
// Both give '&' (sends and receives), only A '*' (send-only), only B '+' (receive-only),
// neither '-'.
char LevelMode(const TsLink& link, const TsFileecho& fileecho);

// A fileecho marked invisible (-V) is hidden from a link without +V.
bool IsInvisibleTo(const TsFileecho& fileecho, const TsLink& link);

// True when the fileecho's group text occurs within `groups` (both upper case); an empty
// group occurs in every text.
bool GroupOccursIn(const TsFileecho& fileecho, std::string_view groups);
std::string_view GroupsOf(const TsLink& link);

// The subscription mode the access rules allow: LevelMode, or '-' when the fileecho is
// invisible to the link or its group is not among the link's groups.
char AccessMode(const TsLink& link, const TsFileecho& fileecho);

// "linked", "linked in receive-only mode", "linked in send-only mode" for '&', '+', '*';
// "not linked, access denied" for any other mode.
std::string LinkedStatus(char mode);

}  // namespace tessera::robot
