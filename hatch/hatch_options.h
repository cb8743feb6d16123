// hatch_options.h -- hatch's command line: its options and the usage text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::hatch {

struct HatchOptions {
  std::string file_mask;           // -F: a path with a file mask
  std::string area;                // -A: the fileecho's name
  std::string description;         // -D, as given
  bool force_description = false;  // -FORCEDESC
  bool move = false;               // -MOVE
};

// Reads each argument in turn, letter case of the option ignored, a later one overriding
// an earlier one: "-F " + mask (the whole argument longer than 4 characters), "-A " +
// area, "-D " + description, "-FORCEDESC", "-MOVE". Other arguments (-CONFIG among them)
// are left alone.
HatchOptions ReadOptions(const std::vector<std::string>& arguments);

// The description the TIC gets: the -D value converted from the locale's character set to
// code page 866 with its control characters as blanks, "Description added by Tessera" when
// it is empty.
std::string TicDescription(const HatchOptions& options);

// The usage text, line by line, for the program file `program_file` (name and extension).
std::vector<std::string> UsageLines(std::string_view program_file);

}  // namespace tessera::hatch
