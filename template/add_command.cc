// add_command.cc -- @add@: left-to-right arithmetic and concatenation on a variable.
#include <cstdint>
#include <optional>
#include <string>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"
#include "template/numbers.h"

namespace tessera::templates {
namespace {

// 32-bit arithmetic that wraps; no value for an operator other than the five.
std::optional<int32_t> Calculate(int32_t left, const std::string& op, int32_t right) {
  const auto wrap = [](uint32_t value) { return static_cast<int32_t>(value); };
  const auto l = static_cast<uint32_t>(left);
  const auto r = static_cast<uint32_t>(right);
  if (op == "+") return wrap(l + r);
  if (op == "-") return wrap(l - r);
  if (op == "*") return wrap(l * r);
  if (op == "/") return right > 0 ? left / right : 0;
  // The right operand is never -1 here (that reads as text), so this cannot overflow.
  if (op == "mod") return right == 0 ? 0 : left % right;
  return std::nullopt;
}

}  // namespace

// "@add@ T op x op x ...", no precedence. A number operand computes; any other operand is a
// text whose first and last characters are dropped, and "+" appends it. An unknown operator
// leaves the accumulator as it is.
void AddCommand(MacroEngine& engine, std::string_view line) {
  if (!engine.Conditions().Active()) return;
  const MacroEntry* target = Target(engine, line);
  MarkedText accumulator =
      target != nullptr ? MacroEngine::GetMarkedValue(target) : MarkedText{Word(line, 2)};
  for (int k = 3;; k += 2) {
    const std::string op = Word(line, k);
    if (op.empty()) break;
    const MarkedText operand = Lookup(engine, Word(line, k + 1));
    if (operand.text.find('"') == std::string::npos) {
      const int32_t number = ReadNumber(operand.text);
      if (number != -1) {
        // A computed number holds no text of its operands.
        if (auto result = Calculate(ReadNumber(accumulator.text), op, number)) {
          accumulator = {support::NumberText(*result)};
        }
        continue;
      }
    }
    if (op == "+") {
      accumulator = {support::Cut255(accumulator.text + Unquote(operand.text)),
                     Join(accumulator.origin, operand.origin)};
    }
  }
  StoreTarget(engine, line, accumulator);
}

}  // namespace tessera::templates
