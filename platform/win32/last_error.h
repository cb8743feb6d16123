// last_error.h -- the Win32 error of the layer's last failed call, kept for LastError().
#pragma once

#include <cstdint>
#include <string>

namespace tessera::platform::win32 {

// Records GetLastError() (or `error` when given) as the reason of the last failure;
// returns false so that a failing call can end with `return Fail();`.
bool Fail();
bool Fail(uint32_t error);

// The system's text for a Win32 error code, without its line end.
std::string ErrorText(uint32_t error);

}  // namespace tessera::platform::win32
