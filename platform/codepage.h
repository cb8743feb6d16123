// codepage.h -- conversion of the user's text into code page 866.
#pragma once

#include <string>
#include <string_view>

namespace tessera::platform {

// Text in the locale's character set (usually UTF-8) converted to CP866; characters
// CP866 lacks become '?'. ASCII passes unchanged.
std::string LocaleToCp866(std::string_view text);

}  // namespace tessera::platform
