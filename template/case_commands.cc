// case_commands.cc -- @upcase@, @locase@, @upcasech@, @locasech@: code page 866 letter case.
#include <cstdint>
#include <string>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"

namespace tessera::templates {
namespace {

using CaseMapping = std::string (*)(std::string_view);

// "T text": T (created if needed) := the mapped lookup of the rest of the line.
void SetMapped(MacroEngine& engine, std::string_view line, CaseMapping mapping) {
  if (!engine.Conditions().Active()) return;
  const MarkedText text = Lookup(engine, Rest(line));
  engine.SetVariable(Word(line, 2), MarkedText{mapping(text.text), text.origin});
}

// "T N": character N (1-based) of T's value mapped, when there is such a character.
void MapCharacter(MacroEngine& engine, std::string_view line, CaseMapping mapping) {
  if (!TargetCommandMayRun(engine, line)) return;
  const int32_t n = Number(engine, Word(line, 3));
  MarkedText value = MacroEngine::GetMarkedValue(Target(engine, line));
  if (n >= 1 && static_cast<std::size_t>(n) <= value.text.size()) {
    const auto at = static_cast<std::size_t>(n - 1);
    value.text.replace(at, 1, mapping(value.text.substr(at, 1)));
  }
  StoreTarget(engine, line, value);
}

}  // namespace

void UpCaseCommand(MacroEngine& engine, std::string_view line) {
  SetMapped(engine, line, support::Upper);
}

void LoCaseCommand(MacroEngine& engine, std::string_view line) {
  SetMapped(engine, line, support::Lower);
}

void UpCaseCharCommand(MacroEngine& engine, std::string_view line) {
  MapCharacter(engine, line, support::Upper);
}

void LoCaseCharCommand(MacroEngine& engine, std::string_view line) {
  MapCharacter(engine, line, support::Lower);
}

}  // namespace tessera::templates
