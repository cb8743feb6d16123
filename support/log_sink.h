// log_sink.h -- where support code sends its log lines and console messages.
//
// The support library is compiled into every deliverable, but the log and the console
// belong to the program: tessera and hatch route log lines into their log object,
// CORE.DLL through service code 20 (log) and codes 1 and 2 (console), plug-ins through
// code 20. Each installs its sinks once at start.
#pragma once

#include <string_view>

namespace tessera::support {

using LogSink = void (*)(char mark, std::string_view text);

// Installs the sink; nullptr drops every line.
void SetLogSink(LogSink sink);
// Sends one line with its log mark ('!', '*', '+', 'I', 'D', '?', '%', 'i', ' ').
void Log(char mark, std::string_view text);

using ConsoleSink = void (*)(std::string_view text);

// Installs the console sink; nullptr writes to the platform console itself.
void SetConsoleSink(ConsoleSink sink);
// Writes `text` as one console line (the text, then the line end).
void ConsoleLine(std::string_view text);

}  // namespace tessera::support
