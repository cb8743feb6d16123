// index_capacity.h -- values that the fixed records of the index files cannot hold.
//
// A record field cuts a longer text, and a flag rendering writes its numbers as digits
// without a sign (link flags in six of them), so such a value would come back changed from
// the index and a run from the index would not build what the text built. The checks
// cover the values that the text can give longer or wider than their field: the own
// addresses (40 in SETUP.CIX), description names, link names, passwords, groups and link
// flag numbers, and the securities of fileecho flags. The other fields are bounded where
// the text is read (fileecho blocks, ANNOUNCE groups, lines of 255 characters), and the
// fields of SETUP.CIX that index mode does not read back need no check. A double quote in
// a link's password, groups or route flavour would move its name when the NODE line text
// of LINKS.CIX is parsed again, so it does not fit either.
//
// Each check returns one text per value that does not fit, naming the item and the value
// (a password only by its length); empty when everything fits.
#pragma once

#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::core {

std::vector<std::string> SetupMisfits(const TsSetup& setup);
std::vector<std::string> DescriptionMisfits(const TsDescription& entry);
std::vector<std::string> LinkMisfits(const TsLink& link);
std::vector<std::string> NewAreaMisfits(const TsNewAreaGroup& group);
std::vector<std::string> FileechoMisfits(const TsFileecho& fileecho);

}  // namespace tessera::core
