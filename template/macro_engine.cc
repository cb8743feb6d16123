// macro_engine.cc -- the macro table and line evaluation behind every report template.
#include "template/macro_engine.h"

#include <utility>

#include "support/text.h"
#include "template/builtins.h"
#include "template/replace.h"

namespace tessera::templates {
namespace {

// Handlers evaluate their arguments through ExpandText, and an argument may itself be a
// command line whose handler expands again; a value that names itself would recurse without
// end. Below this depth commands run; deeper, a line is only substituted.
constexpr int kMaxNestedExpansions = 16;

std::string NameKey(std::string_view name) {
  return support::Cut255(support::Upper(support::Trim(name)));
}

}  // namespace

MacroEngine::MacroEngine(const platform::LocalTime& now) { RegisterBuiltins(*this, now); }

MacroEngine::MacroEngine() : MacroEngine(platform::Now()) {}

int MacroEngine::IndexOf(std::string_view upper_name) const {
  for (std::size_t i = 0; i < table_.size(); ++i) {
    if (table_[i]->name == upper_name) return static_cast<int>(i);
  }
  return -1;
}

void MacroEngine::SetVariable(std::string_view name, std::string_view value,
                              MacroClass macro_class) {
  Define(name, MarkedText{std::string(value), Origin::kOutside}, macro_class);
}

void MacroEngine::SetVariable(std::string_view name, const MarkedText& value) {
  Define(name, value, MacroClass::kVariable);
}

void MacroEngine::Define(std::string_view name, const MarkedText& value, MacroClass macro_class) {
  std::string key = NameKey(name);
  if (key.empty()) return;
  RemoveMacro(key);
  MarkedText stored = value;
  if (const MacroEntry* named = FindMacro(value.text)) {
    stored = {named->value, Join(value.origin, named->origin)};
  }
  auto entry = std::make_unique<MacroEntry>();
  entry->name = std::move(key);
  entry->value = support::Cut255(stored.text);
  entry->origin = stored.origin;
  entry->macro_class = macro_class;
  table_.push_back(std::move(entry));
}

void MacroEngine::SetCommand(std::string_view name, MacroHandler handler,
                             MacroClass macro_class) {
  std::string key = NameKey(name);
  if (key.empty()) return;
  RemoveMacro(key);
  auto entry = std::make_unique<MacroEntry>();
  entry->name = std::move(key);
  entry->macro_class = macro_class;
  entry->is_command = true;
  entry->handler = handler;
  table_.push_back(std::move(entry));
}

MacroEntry* MacroEngine::FindMacro(std::string_view name) const {
  const int index = IndexOf(NameKey(name));
  return index < 0 ? nullptr : table_[static_cast<std::size_t>(index)].get();
}

MacroEntry* MacroEngine::FindMacroOfClass(std::string_view name, MacroClass macro_class) const {
  const std::string key = NameKey(name);
  for (const auto& entry : table_) {
    if (entry->name == key && entry->macro_class == macro_class) return entry.get();
  }
  return nullptr;
}

std::string MacroEngine::GetValue(const MacroEntry* entry) {
  return entry == nullptr ? std::string() : entry->value;
}

MarkedText MacroEngine::GetMarkedValue(const MacroEntry* entry) {
  if (entry == nullptr) return {};
  return {entry->value, entry->origin};
}

void MacroEngine::SetValue(MacroEntry* entry, const MarkedText& text) {
  if (entry == nullptr) return;
  entry->value = support::Cut255(text.text);
  entry->origin = text.origin;
}

void MacroEngine::RemoveMacro(std::string_view name) {
  const int index = IndexOf(NameKey(name));
  if (index >= 0) table_.erase(table_.begin() + index);
}

MacroEntry* MacroEngine::EntryAt(int index) const {
  if (index < 1 || index > EntryCount()) return nullptr;
  return table_[static_cast<std::size_t>(index - 1)].get();
}

int MacroEngine::VariableCount() const {
  int count = 0;
  for (const auto& entry : table_) {
    if (!entry->is_command && entry->macro_class == MacroClass::kVariable) ++count;
  }
  return count;
}

// Passes over the table until one replaces nothing. Without a cycle among the values every
// pass resolves at least one level of names, so one pass per variable plus one settles any
// line; a value that contains its own name never settles, and the line then stands as the
// last pass left it.
MarkedText MacroEngine::Substitute(MarkedText line) const {
  FoldedLine folded(std::move(line.text));
  const int max_passes = VariableCount() + 1;
  for (int pass = 0; pass < max_passes; ++pass) {
    bool replaced = false;
    for (const auto& entry : table_) {
      if (entry->is_command || entry->macro_class != MacroClass::kVariable) continue;
      if (folded.ReplaceName(entry->name, entry->value)) {
        replaced = true;
        line.origin = Join(line.origin, entry->origin);
      }
    }
    if (!replaced) break;
  }
  return {folded.text(), line.origin};
}

MarkedText MacroEngine::Evaluate(const MarkedText& text) {
  MarkedText line{support::Cut255(text.text), text.origin};
  const std::string word = support::Words(line.text).First();
  // Outside text is data: a command name in it is text like any other.
  if (line.origin == Origin::kTemplate && !word.empty() && word[0] == '@' &&
      expand_depth_ <= kMaxNestedExpansions) {
    if (const MacroEntry* command = FindMacroOfClass(word, MacroClass::kCommand)) {
      skip_flag_ = true;
      // Copied first: the handler may remove its own entry.
      const MacroHandler handler = command->is_command ? command->handler : nullptr;
      if (handler != nullptr) handler(*this, support::TrimLeft(line.text));
      return {};
    }
  }
  // Substitution has no side effects, so a suppressed line need not be substituted.
  skip_flag_ = !conditions_.Active();
  if (skip_flag_) return {};
  return Substitute(std::move(line));
}

std::string MacroEngine::ProcessLine(std::string_view line) {
  return Evaluate(MarkedText{std::string(line)}).text;
}

MarkedText MacroEngine::ExpandText(const MarkedText& text) {
  const bool saved_skip = skip_flag_;
  ++expand_depth_;
  MarkedText output = Evaluate(text);
  --expand_depth_;
  skip_flag_ = saved_skip;
  return output;
}

void MacroEngine::Done() {
  table_.clear();
  conditions_.Clear();
}

}  // namespace tessera::templates
