// condition_commands.cc -- @if@, @end@ and @exit@: conditional template output.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"
#include "template/numbers.h"

namespace tessera::templates {
namespace {

// "#65" stands for the one-character text A; a code that is not a number stands for 255.
std::string CodeCharacter(std::string_view digits) {
  int32_t code = ReadNumber(digits);
  if (code > 255) code = 255;
  return std::string("\"") + static_cast<char>(static_cast<uint8_t>(code & 0xFF)) + "\"";
}

// An empty text occurs nowhere.
bool Occurs(std::string_view needle, std::string_view haystack) {
  return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

bool CompareNumbers(const MacroEngine& engine, const std::string& op, const std::string& left,
                    const std::string& right, int32_t right_number) {
  const int32_t left_number = ReadNumber(left);
  if (op == "=") return left_number == right_number;
  if (op == "<>") return left_number != right_number;
  if (op == "<") return left_number < right_number;
  if (op == ">") return left_number > right_number;
  if (op == "<=") return left_number <= right_number;
  if (op == ">=") return left_number >= right_number;
  const std::string upper_op = support::Upper(op);
  if (upper_op == "POS") return Occurs(right, left);
  if (upper_op == "UNPOS") return !Occurs(Lookup(engine, right).text, left);
  return false;
}

bool CompareTexts(const MacroEngine& engine, const std::string& op, const std::string& left,
                  const std::string& right) {
  if (op == "=") return support::Trim(left) == support::Trim(right);
  if (op == "<>") return support::Trim(left) != support::Trim(right);
  const std::string upper_op = support::Upper(op);
  if (upper_op == "POS") return Occurs(Lookup(engine, right).text, left);
  if (upper_op == "UNPOS") return !Occurs(Lookup(engine, right).text, left);
  return false;
}

// A variable's value or the word itself; "#65" stands for the text A.
std::string RightOperand(const MacroEngine& engine, std::string_view word) {
  const MarkedText right = Lookup(engine, word);
  if (!right.text.empty() && right.text[0] == '#') return CodeCharacter(right.text.substr(1));
  return right.text;
}

// "@if@ left op right".
bool Evaluate(const MacroEngine& engine, std::string_view line) {
  const std::string left_word = Word(line, 2);
  const MacroEntry* left_entry = engine.FindMacroOfClass(left_word, MacroClass::kVariable);
  const bool defined = left_entry != nullptr;
  const std::string left = defined ? left_entry->value : left_word;
  const std::string op = Word(line, 3);
  const std::string right = RightOperand(engine, Word(line, 4));

  if (support::Upper(right) == "NIL") {
    if (op == "=") return !defined;
    if (op == "<>") return defined;
    return false;
  }
  if (right.find('"') == std::string::npos) {
    // An unquoted text that is not a number is compared as text, just as if it were quoted.
    const int32_t right_number = ReadNumber(right);
    if (right_number != -1) return CompareNumbers(engine, op, left, right, right_number);
    return CompareTexts(engine, op, left, right);
  }
  return CompareTexts(engine, op, left, Unquote(right));
}

}  // namespace

void IfCommand(MacroEngine& engine, std::string_view line) {
  ConditionState& conditions = engine.Conditions();
  if (!conditions.Active()) {
    conditions.CountSkippedIf();
    return;
  }
  conditions.Open(Evaluate(engine, line));
}

void EndCommand(MacroEngine& engine, std::string_view line) { engine.Conditions().Close(); }

void ExitCommand(MacroEngine& engine, std::string_view line) {
  engine.Conditions().RequestExit();
}

}  // namespace tessera::templates
