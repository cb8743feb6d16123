// last_error.h -- the errno of the layer's last failed call, kept for LastError().
#pragma once

namespace tessera::platform::posix {

// Records errno (or `error` when given) as the reason of the last failure; returns false
// so that a failing call can end with `return Fail();`.
bool Fail();
bool Fail(int error);

}  // namespace tessera::platform::posix
