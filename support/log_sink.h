// log_sink.h -- where support code sends its log lines.
//
// The support library is compiled into every deliverable, but the log belongs to the
// program: tessera and hatch route lines into their log object, CORE.DLL and plug-ins
// through service code 20. Each installs its sink once at start.
#pragma once

#include <string_view>

namespace tessera::support {

using LogSink = void (*)(char mark, std::string_view text);

// Installs the sink; nullptr drops every line.
void SetLogSink(LogSink sink);
// Sends one line with its log mark ('!', '*', '+', 'I', 'D', '?', '%', 'i', ' ').
void Log(char mark, std::string_view text);

}  // namespace tessera::support
