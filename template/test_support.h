// test_support.h -- fixtures of the template tests: a fixed clock and template runs.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "template/macro_engine.h"

namespace tessera::templates::testing {

// Wednesday, 1 March 2000, 16:42:05.
inline constexpr platform::LocalTime kFixedTime{2000, 3, 1, 16, 42, 5, 3, 0};

// Feeds `lines` to `engine` and returns the lines that produced output.
inline std::vector<std::string> OutputLines(MacroEngine& engine, const std::vector<std::string>& lines) {
  std::vector<std::string> output;
  for (const std::string& line : lines) {
    std::string text = engine.ProcessLine(line);
    if (!engine.SkipFlag()) output.push_back(text);
  }
  return output;
}

// One command applied to @x@: the case of a command table.
struct CommandCase {
  const char* initial;  // value of @x@ beforehand (@y@ is "why", @n@ is "5")
  const char* line;
  const char* expected;  // value of @x@ afterwards; kAbsent when it does not exist
};
inline constexpr const char* kAbsent = "<absent>";

inline std::string ValueAfter(const CommandCase& c) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@x@", c.initial);
  engine.SetVariable("@y@", "why");
  engine.SetVariable("@n@", "5");
  engine.ProcessLine(c.line);
  const MacroEntry* x = engine.FindMacroOfClass("@x@", MacroClass::kVariable);
  return x == nullptr ? kAbsent : x->value;
}

inline void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << '"' << c.initial << "\" / " << c.line;
}

}  // namespace tessera::templates::testing
