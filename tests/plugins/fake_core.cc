// fake_core.cc -- stand-ins for CORE.DLL: one refusing the host version (BADCORE.DLL), one
// without the configuration entry points (BARECORE.DLL). Copied into a node as CORE.DLL.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Fake core", FAKE_CORE_LOWEST, FAKE_CORE_HIGHEST)
