// tic_names.h -- file names that come from TIC files or are made for them.
#pragma once

#include <string>
#include <string_view>

namespace tessera::toss {

// True when `name` (a File or Replaces value) names one entry of the directory it is
// joined to: not empty, not "." or "..", and without "/", "\", ":" (a drive or a stream)
// and control characters (a name that no TIC line could carry unchanged). Wildcards are
// the callers' concern: a Replaces value is a mask. A TIC naming anything else is
// refused, so that outside data never builds a path beyond the inbound or a fileecho.
bool IsPlainFileName(std::string_view name);

// A free name for a new TIC in `directory`: "QZ" + 6 random characters + ".TIC", drawn
// again while an entry of that name (any kind, any letter case) exists there.
std::string NewTicName(std::string_view directory);

}  // namespace tessera::toss
