// shaping_commands.cc -- @rpad@, @lpad@, @pad@ and their "ch" forms: values fitted to a width.
#include <cstdint>
#include <string>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"

namespace tessera::templates {
namespace {

enum class Fill { kRight, kLeft, kBothSides };
enum class FillCharacter { kBlank, kWord4 };

// "T N [CH]": the expanded value cut to N characters, then filled up to the width N
// modulo 256, so that a width that is not a number (-1) fills 255 characters.
void Shape(MacroEngine& engine, std::string_view line, Fill fill, FillCharacter character) {
  if (!TargetCommandMayRun(engine, line)) return;
  const int32_t n = Number(engine, Word(line, 3));
  MarkedText shaped = ExpandedTargetValue(engine, line);
  std::string& text = shaped.text;
  text = n < 1 ? std::string() : text.substr(0, static_cast<std::size_t>(n));
  const std::size_t width = static_cast<uint8_t>(n & 0xFF);
  char fill_with = ' ';
  if (character == FillCharacter::kWord4) {
    const MarkedText expanded = Expand(engine, Word(line, 4));
    fill_with = expanded.text.empty() ? '\0' : expanded.text[0];
    shaped.origin = Join(shaped.origin, expanded.origin);
  }
  switch (fill) {
    case Fill::kRight:
      text = support::PadRight(text, width, fill_with);
      break;
    case Fill::kLeft:
      text = support::PadLeft(text, width, fill_with);
      break;
    case Fill::kBothSides:
      text = support::Centre(text, width, fill_with);
      break;
  }
  StoreTarget(engine, line, shaped);
}

}  // namespace

void RightPadCommand(MacroEngine& engine, std::string_view line) {
  Shape(engine, line, Fill::kRight, FillCharacter::kBlank);
}

void RightPadCharCommand(MacroEngine& engine, std::string_view line) {
  Shape(engine, line, Fill::kRight, FillCharacter::kWord4);
}

void LeftPadCommand(MacroEngine& engine, std::string_view line) {
  Shape(engine, line, Fill::kLeft, FillCharacter::kBlank);
}

void LeftPadCharCommand(MacroEngine& engine, std::string_view line) {
  Shape(engine, line, Fill::kLeft, FillCharacter::kWord4);
}

void PadCommand(MacroEngine& engine, std::string_view line) {
  Shape(engine, line, Fill::kBothSides, FillCharacter::kBlank);
}

void PadCharCommand(MacroEngine& engine, std::string_view line) {
  Shape(engine, line, Fill::kBothSides, FillCharacter::kWord4);
}

}  // namespace tessera::templates
