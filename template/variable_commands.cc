// variable_commands.cc -- @assign@, @destroy@, @addb@ and @addf@: making and joining values.
#include <string>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"

namespace tessera::templates {

// "@assign@ T text". A text with a blank is a line to expand; its second word then names
// the variable whose value is taken. A line that mentions @length@ stores the length instead.
void AssignCommand(MacroEngine& engine, std::string_view line) {
  if (!engine.Conditions().Active()) return;
  MarkedText value = Lookup(engine, Rest(line));
  if (value.text.find(' ') != std::string::npos) {
    const std::string expanded = engine.ExpandText(value).text;
    value = MacroEngine::GetMarkedValue(
        engine.FindMacroOfClass(Word(expanded, 2), MacroClass::kVariable));
  }
  if (line.find("@length@") != std::string_view::npos) {
    value = {support::NumberText(static_cast<int64_t>(value.text.size()))};
  }
  engine.SetVariable(Word(line, 2), value);
}

// "@destroy@ name": removes a macro of any class, built-in commands included.
void DestroyCommand(MacroEngine& engine, std::string_view line) {
  if (!engine.Conditions().Active()) return;
  engine.RemoveMacro(Word(line, 2));
}

// "@addb@ T text": the text, taken literally, goes before the value; the template's own
// text joined to an outside value makes a text that still holds outside text.
void PrependCommand(MacroEngine& engine, std::string_view line) {
  if (!engine.Conditions().Active()) return;
  MacroEntry* target = Target(engine, line);
  if (target != nullptr) {
    MacroEngine::SetValue(target, {Rest(line) + target->value, target->origin});
  }
}

// "@addf@ T text": the text, taken literally, goes after the value.
void AppendCommand(MacroEngine& engine, std::string_view line) {
  if (!engine.Conditions().Active()) return;
  MacroEntry* target = Target(engine, line);
  if (target != nullptr) {
    MacroEngine::SetValue(target, {target->value + Rest(line), target->origin});
  }
}

}  // namespace tessera::templates
