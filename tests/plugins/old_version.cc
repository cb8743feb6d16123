// old_version.cc -- a plug-in that accepts only hosts from 41426 on, so tessera refuses it.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Too new", 41426, 41439)

extern "C" TS_EXPORT void TS_CALL beforework(TsSetup*, TsList*) {
  tessera::tests::HostLog('!', "refused plug-in was called");
}
