// definition.h -- what an announce definition covers and how its messages are addressed.
#pragma once

#include <string>

#include "tessera/plugin.h"

namespace tessera::announce {

// True when the definition announces files of `fileecho` (null: an area that is not
// configured): its groups text is exactly "*", or the fileecho's group occurs in it.
// An empty group occurs nowhere.
bool Covers(const TsAnnounce& definition, const TsFileecho* fileecho);

// The message-base type of its messages: "E" (echomail, no destination) or "N" (netmail),
// then the base format's letter: T, F, S, J for 0 to 3 (and H, U for 4 and 5, which the
// plug-in may refuse).
std::string BaseType(const TsAnnounce& definition);

// The definition as one line of text (base format, base path, from address, groups,
// destination), which names it from one run to the next.
std::string DefinitionText(const TsAnnounce& definition);

}  // namespace tessera::announce
