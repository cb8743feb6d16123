// exit_codes.h -- the exit codes of hatch's own endings (the start-up's are tessera's).
#pragma once

namespace tessera::hatch {

inline constexpr int kExitHatched = 0;         // every matching file was hatched
inline constexpr int kExitNotAllHatched = 1;   // a file's TIC, copy or HATCH.DAT line failed
inline constexpr int kExitUsage = 2;           // no arguments (usage text), no -F or no -A
inline constexpr int kExitNoFileecho = 3;      // unknown fileecho, or its root link unknown
inline constexpr int kExitNoFiles = 4;         // no file matches the mask
inline constexpr int kExitNoHatchAddress = 5;  // the fileecho's -P flag is malformed

}  // namespace tessera::hatch
