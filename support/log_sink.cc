// log_sink.cc -- the process-wide log sink of the support library.
#include "support/log_sink.h"

namespace tessera::support {
namespace {
LogSink g_sink = nullptr;
}  // namespace

void SetLogSink(LogSink sink) { g_sink = sink; }

void Log(char mark, std::string_view text) {
  if (g_sink != nullptr) g_sink(mark, text);
}

}  // namespace tessera::support
