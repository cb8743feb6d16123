// messages.cc -- console and log output of CORE.DLL through the program's service entry.
#include "core/messages.h"

#include <string>

#include "core/library_state.h"
#include "support/log_sink.h"

namespace tessera::core {
namespace {

void Call(const std::string& text, int32_t code) {
  TsService service = State().service;
  if (service != nullptr) service("", text.c_str(), 0, 0, code);
}

void SupportSink(char mark, std::string_view text) { Log(mark, text); }

}  // namespace

void LogLine(std::string_view line) { Call(line.empty() ? std::string("? ") : std::string(line), TS_SERVICE_LOG); }

void Log(char mark, std::string_view text) {
  std::string line(1, mark);
  line.append(text);
  LogLine(line);
}

void ConsoleMessage(std::string_view text) {
  Call(std::string(text), TS_SERVICE_WRITE);
  Call(std::string(), TS_SERVICE_END_LINE);
}

void CloseProgramLog() { Call(std::string(), TS_SERVICE_CLOSE_LOG); }

void InstallSupportSinks() {
  support::SetLogSink(&SupportSink);
  support::SetConsoleSink(&ConsoleMessage);
}

}  // namespace tessera::core
