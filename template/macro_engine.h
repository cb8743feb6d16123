// macro_engine.h -- the macro table and line evaluation behind every report template.
//
// A variable macro's name is replaced by its value wherever it occurs in a template line;
// a line whose first word names a command macro is not output, its handler runs instead.
// All texts hold at most 255 characters; anything longer is cut.
//
// Only the template's own text runs commands. A client's values (a TIC's description, an
// area description, a request line) come from outside: they are substituted and shaped
// like any text, but a text that holds any of them never runs a command or opens a
// condition when a command expands it. Every value carries its origin for that.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "template/condition_state.h"

namespace tessera::templates {

class MacroEngine;

enum class MacroClass : uint8_t { kCommand = 1, kVariable = 2 };

enum class Origin : uint8_t { kTemplate, kOutside };

// kOutside when either is: a text made from both holds outside text.
constexpr Origin Join(Origin a, Origin b) { return a == Origin::kOutside ? a : b; }

// A text and where it came from.
struct MarkedText {
  std::string text;
  Origin origin = Origin::kTemplate;
};

// A command's handler: receives the engine and the whole template line without its leading
// blanks, the command name being its first word.
using MacroHandler = void (*)(MacroEngine& engine, std::string_view line);

struct MacroEntry {
  std::string name;  // trimmed, upper case, delimiters included ("@AREA@")
  std::string value;
  Origin origin = Origin::kTemplate;  // of the value
  MacroClass macro_class = MacroClass::kVariable;
  bool is_command = false;  // made by SetCommand
  MacroHandler handler = nullptr;
};

class MacroEngine {
 public:
  // Registers the built-in macros, their date and time variables taken from `now`.
  explicit MacroEngine(const platform::LocalTime& now);
  // The same with the local clock read once, now.
  MacroEngine();

  MacroEngine(const MacroEngine&) = delete;
  MacroEngine& operator=(const MacroEngine&) = delete;

  // Removes any macro called `name`, then appends a variable. A `value` that is itself the
  // name of a macro is replaced by that macro's value. An empty name does nothing.
  // This is how clients set their variables: the value comes from outside the template.
  void SetVariable(std::string_view name, std::string_view value,
                   MacroClass macro_class = MacroClass::kVariable);
  // The same for a value whose origin is known: the built-ins' own values and the results
  // of commands. A value taken over from a macro it names joins that macro's origin.
  void SetVariable(std::string_view name, const MarkedText& value);
  // Removes any macro called `name`, then appends a command with `handler` and an empty
  // value. An empty name does nothing.
  void SetCommand(std::string_view name, MacroHandler handler, MacroClass macro_class);

  // The first macro whose name equals `name` trimmed and in upper case; nullptr if none.
  // The pointer stays valid until that macro is removed or redefined.
  MacroEntry* FindMacro(std::string_view name) const;
  MacroEntry* FindMacroOfClass(std::string_view name, MacroClass macro_class) const;
  // The entry's value; empty text for nullptr.
  static std::string GetValue(const MacroEntry* entry);
  // The same with its origin.
  static MarkedText GetMarkedValue(const MacroEntry* entry);
  // Replaces the entry's value (cut to 255) and origin; nothing for nullptr.
  static void SetValue(MacroEntry* entry, const MarkedText& text);
  void RemoveMacro(std::string_view name);
  // The table in its order: substitution order, and the order of registration.
  int EntryCount() const { return static_cast<int>(table_.size()); }
  // Entry `index`, 1-based; nullptr outside 1..EntryCount().
  MacroEntry* EntryAt(int index) const;

  // Evaluates one template line and returns its output; SkipFlag() then tells whether the
  // line produced no output (a command line, or suppressed by a false condition).
  std::string ProcessLine(std::string_view line);
  // ProcessLine for a handler's argument, leaving SkipFlag() as it was. A text that holds
  // outside text is only substituted, whatever its first word; the result holds outside
  // text when the argument did or when an outside value was put in.
  MarkedText ExpandText(const MarkedText& text);

  // Frees the table and the condition state; the engine evaluates nothing afterwards.
  void Done();

  bool SkipFlag() const { return skip_flag_; }
  ConditionState& Conditions() { return conditions_; }
  const ConditionState& Conditions() const { return conditions_; }
  std::minstd_rand& RandomGenerator() { return random_; }

 private:
  void Define(std::string_view name, const MarkedText& value, MacroClass macro_class);
  int IndexOf(std::string_view upper_name) const;
  MarkedText Evaluate(const MarkedText& line);
  MarkedText Substitute(MarkedText line) const;
  int VariableCount() const;

  bool skip_flag_ = false;
  std::vector<std::unique_ptr<MacroEntry>> table_;
  ConditionState conditions_;
  int expand_depth_ = 0;
  std::minstd_rand random_;
};

}  // namespace tessera::templates
