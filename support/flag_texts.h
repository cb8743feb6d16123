// flag_texts.h -- link flags and fileecho flags rendered as the text the configuration writes.
//
// CORE.DLL stores these texts in its index records and the toss compares them (a link's
// "+R", a fileecho's "-0"), so both build them here.
#pragma once

#include <string>

#include "tessera/plugin.h"

namespace tessera::support {

// "+A"/"-A", "+L" and six digits, "+S..", "+W..", "+P"/"-P", "-O" or "+O" and six digits,
// then N V I Y R K H C as "+X"/"-X".
std::string RenderLinkFlags(const TsLinkFlags& flags);

// "-P" + address + " " when the hatch address has a zone, "-S" + six digits + " " when the
// send security is not 0, the same for "-R", "-0 " for passthrough, "-V" for invisible;
// trailing blanks removed.
std::string RenderFileechoFlags(const TsFileechoFlags& flags);

}  // namespace tessera::support
