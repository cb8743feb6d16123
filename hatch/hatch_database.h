// hatch_database.h -- HATCH.DAT, the files hatched since the last toss.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::hatch {

// One line: time value (seconds since 1970, local time), fileecho name as stored, file
// name, CRC-32 (eight upper-case hexadecimal digits) and TIC name, separated by one blank.
std::string HatchLine(int64_t time, std::string_view fileecho, std::string_view file,
                      std::string_view crc, std::string_view tic);

// Appends `line` to home + separator + "HATCH.DAT", creating the file when it is missing.
// False when it cannot be opened or written.
bool AppendHatchLine(std::string_view home, std::string_view line);

}  // namespace tessera::hatch
