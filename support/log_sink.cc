// log_sink.cc -- the process-wide log and console sinks of the support library.
#include "support/log_sink.h"

#include "platform/console.h"

namespace tessera::support {
namespace {
LogSink g_sink = nullptr;
ConsoleSink g_console_sink = nullptr;
}  // namespace

void SetLogSink(LogSink sink) { g_sink = sink; }

void Log(char mark, std::string_view text) {
  if (g_sink != nullptr) g_sink(mark, text);
}

void SetConsoleSink(ConsoleSink sink) { g_console_sink = sink; }

void ConsoleLine(std::string_view text) {
  if (g_console_sink != nullptr) {
    g_console_sink(text);
    return;
  }
  platform::console::Write(text);
  platform::console::EndLine();
}

}  // namespace tessera::support
