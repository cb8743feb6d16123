// outbound_dirs.h -- the directories of an outbound that hold flow files.
#pragma once

#include <string>
#include <vector>

namespace tessera::binkley {

// `directory` itself, its zone directories ("<name>.zzz" beside it) when it is a main
// outbound (its name has no zone extension), and the point directories ("*.pnt") of all
// of them: every directory whose flow files and busy flags belong to it.
std::vector<std::string> OutboundDirectories(const std::string& directory);

}  // namespace tessera::binkley
