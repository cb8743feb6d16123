// ordinal_export.cc -- the one function the tessera executable exports to libraries.
//
// Libraries written for the Win32 build import ordinal 1 of TESSERA.DLL; here the same
// do-nothing function is an exported symbol of the executable.
#include "tessera/plugin.h"

namespace {
void* volatile g_kept = nullptr;
}  // namespace

extern "C" TS_EXPORT void TS_CALL tessera_ordinal_1(void* value) { g_kept = value; }
