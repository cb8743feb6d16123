// spool.h -- flow-file lines held back while their link was busy.
//
// One text file in the home directory, BINKLEY.SPL, one held line per line: the flow
// file it belongs to, a TAB, the flow-file line. Paths never hold control characters
// (we refuse to queue such a name), so the TAB cannot be part of either.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::binkley {

struct HeldLine {
  std::string flow_file;
  std::string line;
  bool operator==(const HeldLine&) const = default;
};

// The spool file in `home`.
std::string SpoolPath(std::string_view home);

// The lines held in the spool at `path`, in the order they were held; none when the file
// is missing. Lines without a TAB are skipped, and so is a last line without its line
// end (cut off by a power failure).
std::vector<HeldLine> ReadSpool(std::string_view path);

// Replaces the spool with `lines` (atomically); with no lines the file is removed.
// False on failure.
bool WriteSpool(std::string_view path, const std::vector<HeldLine>& lines);

// Adds `line` at the end of the spool, creating it when missing. Not synced, like the
// flow files. False, with nothing written, when the spool cannot be written or does not
// end with a whole line; the caller then writes it whole.
bool AppendToSpool(std::string_view path, const HeldLine& line);

}  // namespace tessera::binkley
