// tic_reader.h -- reading a TIC file into a TIC record.
//
// A TIC is a text file of "KEYWORD value" lines (CR LF or LF; a line is cut at 255
// characters). Keywords are compared in upper case; unknown lines and empty lines are
// ignored; single values take the last line, lists collect. Reading never fails: what
// was wrong is in the log and in the reader state, and the record holds what was read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// What a read found wrong, kept for the toss, which clears and tests it too.
struct TicReadState {
  std::string error_text;     // last error wins
  bool read_error = false;    // ORIGIN or FROM unusable, FROM link unknown
  bool missing_file = false;  // the FILE is not in the inbound
  // Set by the toss before reading when the TIC is a local hatch: the FROM link is then
  // not looked up. The reader only reads it.
  bool local_hatch = false;

  // Clears the error text and both flags (not local_hatch).
  void Clear();
};

enum class Verbose { kNo, kYes };

// Reads the TIC at `path`. Uses from `setup`: the inbound directory (the FILE is looked
// up there), the fileecho descriptions (sorted by name, as CORE.DLL keeps them), the
// links and IGNORES (SIZE, CRC, LDESC). Clears `*state` first. A file that cannot be
// opened logs "Unable open tic file" (mark "!") and gives an all-empty record.
// With kYes the read error, if any, and six summary lines (AREA, ORIGIN, FROM, FILE, SIZE,
// CRC) are logged. Partial SEENBY addresses of the first SEENBY line expand against
// an empty previous address, so no TIC inherits another's.
TicPtr ReadTic(const TsSetup& setup, std::string_view path, Verbose verbose, TicReadState* state);

// True when `file` is in the inbound as the toss counts files there: a plain name (see
// support::IsPlainFileName) without wildcards, naming an entry that is neither a directory nor
// hidden. Its size goes to `*size` when `size` is not null.
bool FindInboundFile(const TsSetup& setup, std::string_view file, int64_t* size);

}  // namespace tessera::toss
