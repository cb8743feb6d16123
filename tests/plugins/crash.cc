// crash.cc -- a plug-in whose beforework hook dies of a memory fault.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Crash", 41424, 41439)

extern "C" TS_EXPORT void TS_CALL beforework(TsSetup*, TsList*) {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}
