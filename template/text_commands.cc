// text_commands.cc -- @copy@, @replace@, @mreplace@ and @fillchar@: cutting and rewriting values.
#include <algorithm>
#include <cstdint>
#include <string>

#include "support/text.h"
#include "template/arguments.h"
#include "template/commands.h"
#include "template/numbers.h"

namespace tessera::templates {
namespace {

// A replacement that contains what it replaces would otherwise go on for ever; no value
// of 255 characters needs more rounds than this to settle otherwise.
constexpr int kMaxReplacements = 1024;

// Replaces the first `find` in `*value`; false when there is none (or `find` is empty).
// The value then holds outside text if `with` does.
bool ReplaceFirst(MarkedText* value, const std::string& find, const MarkedText& with) {
  if (find.empty()) return false;
  const std::size_t at = value->text.find(find);
  if (at == std::string::npos) return false;
  value->text.replace(at, find.size(), with.text);
  value->text = support::Cut255(value->text);
  value->origin = Join(value->origin, with.origin);
  return true;
}

}  // namespace

// "@copy@ T start count": the expanded value from character `start` (1-based, at least 1),
// at most `count` characters.
void CopyCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  MarkedText value = ExpandedTargetValue(engine, line);
  const int32_t start = std::max<int32_t>(Number(engine, Word(line, 3)), 1);
  const int32_t count = std::max<int32_t>(Number(engine, Word(line, 4)), 0);
  const auto from = static_cast<std::size_t>(start - 1);
  value.text = from >= value.text.size() ? std::string()
                                         : value.text.substr(from, static_cast<std::size_t>(count));
  StoreTarget(engine, line, value);
}

// "@replace@ T find with": the first occurrence, case-sensitive.
void ReplaceCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  MarkedText value = MacroEngine::GetMarkedValue(Target(engine, line));
  if (ReplaceFirst(&value, Lookup(engine, Word(line, 3)).text, Lookup(engine, Word(line, 4)))) {
    StoreTarget(engine, line, value);
  }
}

// "@mreplace@ T find with": first occurrences, again from the start, until none is left.
void MultiReplaceCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  MarkedText value = MacroEngine::GetMarkedValue(Target(engine, line));
  const std::string find = Lookup(engine, Word(line, 3)).text;
  const MarkedText with = Lookup(engine, Word(line, 4));
  for (int round = 0; round < kMaxReplacements && ReplaceFirst(&value, find, with); ++round) {
  }
  StoreTarget(engine, line, value);
}

// "@fillchar@ T #code count": `count` (0..255) copies of the character `code`; a code
// below 32 or above 255 gives blanks. Nothing happens unless both are numbers. A run of
// one character made from numbers is the template's own text.
void FillCharCommand(MacroEngine& engine, std::string_view line) {
  if (!TargetCommandMayRun(engine, line)) return;
  std::string code_text = Lookup(engine, Word(line, 3)).text;
  if (!code_text.empty()) code_text.erase(0, 1);
  const auto code = ParseNumber(code_text);
  const auto count = ParseNumber(Lookup(engine, Word(line, 4)).text);
  if (!code || !count) return;
  const int32_t character = (*code < 32 || *code > 255) ? 32 : *code;
  const auto length = static_cast<std::size_t>(std::clamp<int32_t>(*count, 0, 255));
  StoreTarget(engine, line, {std::string(length, static_cast<char>(character))});
}

}  // namespace tessera::templates
