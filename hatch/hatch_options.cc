// hatch_options.cc -- hatch's command line: its options and the usage text.
#include "hatch/hatch_options.h"

#include "platform/codepage.h"
#include "support/text.h"

namespace tessera::hatch {
namespace {

// Turns the command line into HatchOptions and supplies the TIC description and the usage text.
// ReadOptions finds options with a value through StartsWithOption and compares the switches as
// whole arguments. StartsWithOption upper-cases only the start of the argument, so `option` must
// be given in upper case.
bool StartsWithOption(const std::string& argument, std::string_view option) {
  return support::Upper(argument.substr(0, option.size())) == option;
}

}  // namespace

HatchOptions ReadOptions(const std::vector<std::string>& arguments) {
  HatchOptions options;
  for (const std::string& argument : arguments) {
    const std::string upper = support::Upper(argument);
    // "-F a" has 4 characters and is passed over; "-F ab" has 5 and gives the mask "ab".
    if (argument.size() > 4 && StartsWithOption(argument, "-F ")) {
      // Cut from `argument`, not from `upper`, so the value keeps its letter case.
      options.file_mask = argument.substr(3);
    } else if (StartsWithOption(argument, "-A ")) {
      options.area = argument.substr(3);
    } else if (StartsWithOption(argument, "-D ")) {
      options.description = argument.substr(3);
    } else if (upper == "-FORCEDESC") {
      options.force_description = true;
    } else if (upper == "-MOVE") {
      options.move = true;
    }
  }
  return options;
}

std::string TicDescription(const HatchOptions& options) {
  if (options.description.empty()) return "Description added by Tessera";
  // Blanking comes last and so works on the converted text; a line break in the -D value becomes
  // two blanks and cannot start a new line in the TIC.
  return support::ControlToBlanks(platform::LocaleToCp866(options.description));
}

std::vector<std::string> UsageLines(std::string_view program_file) {
  return {"",
          "How to use my program: ",
          "",
          "  " + std::string(program_file) +
              " <\"-F ..\"> <\"-A ..\"> [<\"-D ..\">]  [<optional switch>]",
          "",
          "List of command: ",
          "",
          "    \"-F <file(s)>\"     - Name of file(s) for hatch.",
          "    \"-A <area>\"        - Fechoarea for hatching \"-F <file(s)>\" file(s).",
          "    \"-D <description>\" - Short description for file(s).",
          "",
          "List of optional switch: ",
          "",
          "    -FORCEDESC         - Force get description from file(s).",
          "    -MOVE              - Move file(s) to inbound. Original's file(s) deleted!"};
}

}  // namespace tessera::hatch
