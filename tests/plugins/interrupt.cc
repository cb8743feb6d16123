// interrupt.cc -- a plug-in whose beforework hook is interrupted as by Ctrl-C.
#include <csignal>

#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Interrupt", 41424, 41439)

extern "C" TS_EXPORT void TS_CALL beforework(TsSetup*, TsList*) { std::raise(SIGINT); }
