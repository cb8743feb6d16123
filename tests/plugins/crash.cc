// crash.cc -- a plug-in whose beforework hook dies of a memory fault.
#include <csignal>

#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Crash", 41424, 41439)

// The signal a stray pointer would raise, without the undefined behaviour of one.
extern "C" TS_EXPORT void TS_CALL beforework(TsSetup*, TsList*) { std::raise(SIGSEGV); }
