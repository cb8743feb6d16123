// commands.h -- the handlers of the built-in template commands.
//
// Each receives the engine and its command line (see MacroHandler). All except
// RandomizeCommand, IfCommand and EndCommand do nothing while output is suppressed.
#pragma once

#include <string_view>

#include "template/macro_engine.h"

namespace tessera::templates {

// condition_commands.cc
void IfCommand(MacroEngine& engine, std::string_view line);
void EndCommand(MacroEngine& engine, std::string_view line);
void ExitCommand(MacroEngine& engine, std::string_view line);

// variable_commands.cc
void AssignCommand(MacroEngine& engine, std::string_view line);
void DestroyCommand(MacroEngine& engine, std::string_view line);
void PrependCommand(MacroEngine& engine, std::string_view line);
void AppendCommand(MacroEngine& engine, std::string_view line);

// shaping_commands.cc
void RightPadCommand(MacroEngine& engine, std::string_view line);
void RightPadCharCommand(MacroEngine& engine, std::string_view line);
void LeftPadCommand(MacroEngine& engine, std::string_view line);
void LeftPadCharCommand(MacroEngine& engine, std::string_view line);
void PadCommand(MacroEngine& engine, std::string_view line);
void PadCharCommand(MacroEngine& engine, std::string_view line);

// add_command.cc
void AddCommand(MacroEngine& engine, std::string_view line);

// number_commands.cc
void ScaleCommand(MacroEngine& engine, std::string_view line);
void NumFormatCommand(MacroEngine& engine, std::string_view line);
void ConvSizeCommand(MacroEngine& engine, std::string_view line);
void ConvNumCommand(MacroEngine& engine, std::string_view line);
void RandomizeCommand(MacroEngine& engine, std::string_view line);
void RandomCommand(MacroEngine& engine, std::string_view line);

// text_commands.cc
void CopyCommand(MacroEngine& engine, std::string_view line);
void ReplaceCommand(MacroEngine& engine, std::string_view line);
void MultiReplaceCommand(MacroEngine& engine, std::string_view line);
void FillCharCommand(MacroEngine& engine, std::string_view line);

// case_commands.cc
void UpCaseCommand(MacroEngine& engine, std::string_view line);
void UpCaseCharCommand(MacroEngine& engine, std::string_view line);
void LoCaseCommand(MacroEngine& engine, std::string_view line);
void LoCaseCharCommand(MacroEngine& engine, std::string_view line);

}  // namespace tessera::templates
