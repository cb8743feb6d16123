// win32_api.h -- <windows.h> for this folder, without the macros that rename our functions.
#pragma once

#include <windows.h>

// windows.h maps these names to their "A"/"W" variants; the platform layer has functions
// of the same names.
#undef LoadLibrary
#undef RemoveDirectory
