// arguments.cc -- how the built-in commands read the words of their command line.
#include "template/arguments.h"

#include "support/text.h"
#include "template/numbers.h"

namespace tessera::templates {

std::string Unquote(std::string_view text) {
  if (text.size() <= 2) return {};
  return std::string(text.substr(1, text.size() - 2));
}

std::string Word(std::string_view line, int k) { return support::NthWord(line, k, " "); }

std::string Rest(std::string_view line) {
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return {};
  return std::string(line.substr(second + 1));
}

MarkedText Lookup(const MacroEngine& engine, std::string_view text) {
  if (const MacroEntry* entry = engine.FindMacroOfClass(text, MacroClass::kVariable)) {
    return MacroEngine::GetMarkedValue(entry);
  }
  return {std::string(text)};
}

MarkedText Expand(MacroEngine& engine, std::string_view text) {
  return engine.ExpandText({std::string(text)});
}

int32_t Number(MacroEngine& engine, std::string_view text) {
  return ReadNumber(Expand(engine, text).text);
}

MacroEntry* Target(const MacroEngine& engine, std::string_view line) {
  return engine.FindMacroOfClass(Word(line, 2), MacroClass::kVariable);
}

bool TargetCommandMayRun(const MacroEngine& engine, std::string_view line) {
  return engine.Conditions().Active() && Target(engine, line) != nullptr;
}

void StoreTarget(const MacroEngine& engine, std::string_view line, const MarkedText& value) {
  MacroEngine::SetValue(Target(engine, line), value);
}

MarkedText ExpandedTargetValue(MacroEngine& engine, std::string_view line) {
  return engine.ExpandText(MacroEngine::GetMarkedValue(Target(engine, line)));
}

}  // namespace tessera::templates
