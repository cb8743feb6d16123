// messages.h -- console and log output of CORE.DLL through the program's service entry.
#pragma once

#include <string_view>

namespace tessera::core {

// A log line (service code 20): `line` is the mark followed by the text. An empty line
// is sent as "? ". Nothing happens before vinit.
void LogLine(std::string_view line);
// The same with the mark given apart.
void Log(char mark, std::string_view text);

// A console message: code 1 with `text`, then code 2.
void ConsoleMessage(std::string_view text);

// Asks the program to close its log (code 21).
void CloseProgramLog();

// Routes the log lines and console messages of the support library (address expansion,
// the language file and others) to the service entry.
void InstallSupportSinks();

}  // namespace tessera::core
