// test_vinit.cc -- the vinit entry of the test plug-ins that take the service entry.
#include "test_plugin.h"

extern "C" TS_EXPORT void TS_CALL vinit(TsService service) {
  tessera::tests::SetHostService(service);
}
