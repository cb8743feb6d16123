// service.h -- the service entry that CORE.DLL and the plug-ins call back through.
#pragma once

#include "tessera/plugin.h"

namespace tessera::shell {

// Console codes 1-15, log codes 20 (first character of text2 is the mark) and 21 (close
// the log), and 30 (copy text2 to text1; number1 != 0 moves, number2 != 0 overwrites;
// 1 on success, 0 on failure). Any other code does nothing and returns 0.
int32_t TS_CALL Service(const char* text1, const char* text2, int32_t number1, int32_t number2,
                        int32_t code);

}  // namespace tessera::shell
