// number_commands.cc -- @scale@, @numformat@, @convsize@, @convnum@, @randomize@, @random@.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"

namespace tessera::templates {
namespace {

std::string Grouped(int64_t value) {
  return support::NumberText(value, support::Grouping::kThousands);
}

// numerator / denominator rounded to the nearest integer, halves away from zero.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  int64_t quotient = numerator / denominator;
  const int64_t remainder = numerator % denominator;
  const int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
  if (twice >= (denominator < 0 ? -denominator : denominator)) {
    quotient += (numerator < 0) != (denominator < 0) ? -1 : 1;
  }
  return quotient;
}

}  // namespace

// "@scale@ T a b c": a * c / b, rounded; b or c of 0 counts as 1. a * c wraps at 32 bits.
void ScaleCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  const int32_t a = Number(engine, Word(line, 3));
  int32_t b = Number(engine, Word(line, 4));
  int32_t c = Number(engine, Word(line, 5));
  if (b == 0) b = 1;
  if (c == 0) c = 1;
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(c));
  StoreTarget(engine, line, {support::NumberText(RoundedQuotient(product, b))});
}

// "@numformat@ T": T's own value with "," between groups of three digits.
void NumFormatCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  StoreTarget(engine, line, {Grouped(Number(engine, Word(line, 2)))});
}

// "@convsize@ T width": T's value as a grouped size, in Kb, Mb or Gb while it is wider.
void ConvSizeCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  const int64_t size = Number(engine, Word(line, 2));
  const int64_t width = Number(engine, Word(line, 3));
  struct Unit {
    int64_t divisor;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{1024, "Kb"}, {1048576, "Mb"}, {1073741824, "Gb"}};
  std::string text = Grouped(size);
  for (const Unit& unit : kUnits) {
    if (static_cast<int64_t>(text.size()) <= width) break;
    text = Grouped(size / unit.divisor) + unit.name;
  }
  StoreTarget(engine, line, {text});
}

// "@convnum@ T": a "." between groups of three characters of the value, counted from the
// right; a leading minus sign stays in front. Values shorter than four stay as they are.
void ConvNumCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  const MarkedText marked = MacroEngine::GetMarkedValue(Target(engine, line));
  const std::string& value = marked.text;
  if (value.size() < 4) return;
  const bool negative = value[0] == '-';
  const std::string body = negative ? value.substr(1) : value;
  std::string grouped = negative ? "-" : "";
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i > 0 && (body.size() - i) % 3 == 0) grouped += '.';
    grouped += body[i];
  }
  StoreTarget(engine, line, {grouped, marked.origin});
}

// "@randomize@": reseeds from the millisecond clock; runs even while output is suppressed.
void RandomizeCommand(MacroEngine& engine, std::string_view line) {
  const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  engine.RandomGenerator().seed(static_cast<uint32_t>(ticks.count()));
}

// "@random@ T N": 0 to N - 1; 0 when N is not above 0.
void RandomCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  const int32_t limit = Number(engine, Word(line, 3));
  int32_t value = 0;
  if (limit > 0) value = std::uniform_int_distribution<int32_t>(0, limit - 1)(engine.RandomGenerator());
  StoreTarget(engine, line, {support::NumberText(value)});
}

}  // namespace tessera::templates
