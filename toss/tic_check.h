// tic_check.h -- checking a TIC before its file is stored: one verdict, the first failure.
#pragma once

#include <cstdint>
#include <string>

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// The verdicts, in the order the check meets them. kTossError is the toss's own (a read
// error, a missing file, a failed store).
inline constexpr uint16_t kAccepted = 0;
inline constexpr uint16_t kUnknownFileecho = 4096;
inline constexpr uint16_t kNotLinked = 8192;
inline constexpr uint16_t kUnknownLink = 16384;
inline constexpr uint16_t kWrongPassword = 2048;
inline constexpr uint16_t kLowSecurity = 1;
inline constexpr uint16_t kFileMissing = 32;
inline constexpr uint16_t kWrongSize = 64;
inline constexpr uint16_t kWrongCrc = 1024;
inline constexpr uint16_t kReplaceRefused = 512;
inline constexpr uint16_t kTossError = 255;

// Checks `tic` against the configuration and the inbound: `fileecho` (the TIC's, nullptr
// when the area is unknown) known; unless
// `local_hatch`, the sender linked to it (an active subscription), a known link, its
// password and send level; the file there with its size and CRC (unless IGNORES says
// otherwise); a replace request from a link with "+R". The first failure is logged
// (mark "!") and returned; kAccepted otherwise. The file is read once, for its CRC.
uint16_t CheckTic(const TsSetup& setup, const TsFileecho* fileecho, const TicRecord& tic,
                  bool local_hatch);

// The text the status record shows for a verdict; empty for kAccepted and kTossError.
std::string ReasonText(uint16_t verdict, const TicRecord& tic);

}  // namespace tessera::toss
