// arguments.h -- how the built-in commands read the words of their command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "template/macro_engine.h"

namespace tessera::templates {

// The text between the first and the last character (empty for texts of up to two).
std::string Unquote(std::string_view text);

// The k-th word (1-based) of `line`, words separated by runs of blanks; empty if absent.
std::string Word(std::string_view line, int k);

// The text after the second blank of `line`, every single blank counting; empty when the
// line has fewer than two blanks.
std::string Rest(std::string_view line);

// The value of the variable-class macro named `text`; `text` itself, the template's own
// text, when there is none.
MarkedText Lookup(const MacroEngine& engine, std::string_view text);

// `text`, a word of the template, expanded by the engine.
MarkedText Expand(MacroEngine& engine, std::string_view text);

// `text` expanded by the engine, read as a number (-1 when it is not one).
int32_t Number(MacroEngine& engine, std::string_view text);

// The variable named by word 2 of the command line: the command's target. nullptr when
// there is none. Handlers look it up again after expanding anything, since an expansion
// may run a command that removes it.
MacroEntry* Target(const MacroEngine& engine, std::string_view line);

// Output is not suppressed and the target exists: a command with a target may run.
bool TargetCommandMayRun(const MacroEngine& engine, std::string_view line);

// Stores `value` in the target of `line` if it still exists. A number that a command
// computes is the template's own text: it holds no character of what it was computed from.
void StoreTarget(const MacroEngine& engine, std::string_view line, const MarkedText& value);

// The target's value expanded by the engine (empty if there is no target).
MarkedText ExpandedTargetValue(MacroEngine& engine, std::string_view line);

}  // namespace tessera::templates
