// builtins.cc -- the macros every engine is born with, in their fixed order.
#include "template/builtins.h"

#include <string>

#include "support/dates.h"
#include "support/text.h"
#include "template/commands.h"

namespace tessera::templates {
namespace {

std::string TwoDigits(int value) { return support::PadLeft(support::NumberText(value), 2, '0'); }

// The engine's own values, template text like the template's.
void Variable(MacroEngine& engine, const char* name, std::string_view value) {
  engine.SetVariable(name, MarkedText{std::string(value)});
}

void Command(MacroEngine& engine, const char* name, MacroHandler handler) {
  engine.SetCommand(name, handler, MacroClass::kCommand);
}

}  // namespace

void RegisterBuiltins(MacroEngine& engine, const platform::LocalTime& now) {
  Variable(engine, "@stencil@", kEngineBanner);
  Variable(engine, "@nothing@", "");
  Command(engine, "@assign@", AssignCommand);
  Command(engine, "@destroy@", DestroyCommand);
  Command(engine, "@addb@", PrependCommand);
  Command(engine, "@addf@", AppendCommand);
  Command(engine, "@add@", AddCommand);
  Command(engine, "@rpad@", RightPadCommand);
  Command(engine, "@rpadch@", RightPadCharCommand);
  Command(engine, "@lpad@", LeftPadCommand);
  Command(engine, "@lpadch@", LeftPadCharCommand);
  Command(engine, "@copy@", CopyCommand);
  Command(engine, "@padch@", PadCharCommand);
  Command(engine, "@pad@", PadCommand);
  Command(engine, "@scale@", ScaleCommand);
  Command(engine, "@numformat@", NumFormatCommand);
  Command(engine, "@convsize@", ConvSizeCommand);
  Command(engine, "@convnum@", ConvNumCommand);
  // Found by lookups of the variable class (with an empty value) and never substituted;
  // not a command: a line that begins with it is text. @assign@ reacts to its name.
  engine.SetCommand("@length@", nullptr, MacroClass::kVariable);
  Command(engine, "@replace@", ReplaceCommand);
  Command(engine, "@mreplace@", MultiReplaceCommand);
  Command(engine, "@if@", IfCommand);
  Command(engine, "@end@", EndCommand);
  Command(engine, "@exit@", ExitCommand);
  Command(engine, "@fillchar@", FillCharCommand);

  const std::string day = TwoDigits(now.day);
  const std::string month = TwoDigits(now.month);
  const std::string year = support::PadLeft(support::NumberText(now.year), 4, '0');
  const int weekday = support::DayOfWeek(now.year, now.month, now.day);
  Variable(engine, "@hour@", TwoDigits(now.hour));
  Variable(engine, "@min@", TwoDigits(now.minute));
  Variable(engine, "@sec@", TwoDigits(now.second));
  Variable(engine, "@day@", day);
  Variable(engine, "@month@", month);
  Variable(engine, "@year@", year);
  Variable(engine, "@date@", day + "." + month + "." + year);
  Variable(engine, "@dow@", support::FullDayName(weekday));
  Variable(engine, "@shortdow@", support::FullDayName(weekday, support::NameLength::kShort));

  Command(engine, "@upcase@", UpCaseCommand);
  Command(engine, "@upcasech@", UpCaseCharCommand);
  Command(engine, "@locase@", LoCaseCommand);
  Command(engine, "@locasech@", LoCaseCharCommand);
  Command(engine, "@randomize@", RandomizeCommand);
  Command(engine, "@random@", RandomCommand);
}

}  // namespace tessera::templates
