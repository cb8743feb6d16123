// new_fileecho_directory.h -- the directory of a fileecho the toss creates, from its area tag.
#pragma once

#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

// The directory name `area` gives: without the characters " ' * + , - . / : ; < = > ? [ \ ]
// (with `long_names` the full stop stays); with `long_names` that is the name, otherwise a
// rest longer than 8 characters becomes its first 8 characters, a full stop and the others,
// cut to 12 (FIDO.FILES.ARCHIVE gives FIDOFILE.SAR).
std::string DirectoryNameOf(std::string_view area, bool long_names);

// A name that names one entry inside the base directory: not empty, not "." or "..", no
// separator. (With LONGNAMES the tags "." and ".." keep their full stops.)
bool IsUsableDirectoryName(std::string_view name);

// base (one trailing separator removed) + separator + `name`, normalised (support's
// NormalisePath) and made unique: a candidate of at least 4 characters that exists as a
// directory which a configured fileecho (setup field 27) has as its path (compared in upper
// case), or that exists as something other than a directory, is replaced, unless LONGNAMES
// is on (fileechos then share a directory), by the candidate with its last character
// replaced by the counter 0..9, then its last two by 10..99, then its last three by
// 100..999; only characters of the name are replaced. Empty when every counter value is
// taken or the name is too short for the counter.
std::string NewFileechoDirectory(const TsSetup& setup, std::string_view base,
                                 std::string_view name);

}  // namespace tessera::toss
