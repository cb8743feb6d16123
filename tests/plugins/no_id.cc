// no_id.cc -- a library without the `id` entry: not a plug-in.
#include "test_plugin.h"

extern "C" TS_EXPORT void TS_CALL beforework(TsSetup*, TsList*) {
  tessera::tests::HostLog('!', "library without id was called");
}
