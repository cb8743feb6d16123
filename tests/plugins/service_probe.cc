// service_probe.cc -- a plug-in that tries service codes in its beforework hook and logs
// what they answered: "*probe <what> -> <result>".
//
// It copies PROBE/SOURCE.TXT of the home directory to PROBE/COPY.TXT twice (the second
// time onto the existing file without overwrite), moves PROBE/MOVE.TXT to
// PROBE/MOVED.TXT, moves the cursor to column 0 (which leaves it where it is), logs a
// line with mark "D" and one with mark "!", and calls the program's ordinal-1 export.
#include <string>

#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Service probe", 41424, 41439)

// Exported by the tessera executable; the library does not load where it is missing.
extern "C" void TS_CALL tessera_ordinal_1(void* value);

namespace {

int32_t Call(const char* text1, const char* text2, int32_t number1, int32_t number2,
             int32_t code) {
  return tessera::tests::HostService()(text1, text2, number1, number2, code);
}

void Report(const std::string& what, int32_t result) {
  tessera::tests::HostLog('*', "probe " + what + " -> " + std::to_string(result));
}

}  // namespace

extern "C" TS_EXPORT void TS_CALL beforework(TsSetup* setup, TsList*) {
  const std::string probe = std::string(setup->home) + "/PROBE/";
  const std::string source = probe + "SOURCE.TXT";
  const std::string copy = probe + "COPY.TXT";
  Report("copy", Call(copy.c_str(), source.c_str(), 0, 0, TS_SERVICE_COPY));
  Report("copy again", Call(copy.c_str(), source.c_str(), 0, 0, TS_SERVICE_COPY));
  Report("copy overwrite", Call((copy + "/").c_str(), source.c_str(), 0, 1, TS_SERVICE_COPY));
  Report("move", Call((probe + "MOVED.TXT").c_str(), (probe + "MOVE.TXT").c_str(), 1, 0,
                      TS_SERVICE_COPY));
  Report("code 99", Call("a", "b", 1, 2, 99));
  Call(nullptr, nullptr, 12, 0, TS_SERVICE_SET_ATTRIBUTE);
  Report("attribute", Call(nullptr, nullptr, 0, 0, TS_SERVICE_GET_ATTRIBUTE));
  Call(nullptr, nullptr, 7, 0, TS_SERVICE_SET_ATTRIBUTE);
  Report("key waiting", Call(nullptr, nullptr, 0, 0, TS_SERVICE_KEY_WAITING));
  Call(nullptr, "probe on the console", 0, 0, TS_SERVICE_WRITE);
  Call(nullptr, nullptr, 0, 1, TS_SERVICE_MOVE_CURSOR);
  Report("column after a move to column 0", Call(nullptr, nullptr, 0, 0, TS_SERVICE_CURSOR_COLUMN));
  Call(nullptr, nullptr, 0, 0, TS_SERVICE_END_LINE);
  Call(nullptr, "Dprobe detail", 0, 0, TS_SERVICE_LOG);
  Call(nullptr, "!probe error", 0, 0, TS_SERVICE_LOG);
  tessera_ordinal_1(setup);
  tessera::tests::HostLog('*', "probe ordinal 1 called");
}
