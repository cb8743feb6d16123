// language.h -- messages of the language file TESSERA.LNG (one message per line).
#pragma once

#include <string>
#include <string_view>

namespace tessera::support {

// The home directory whose TESSERA.LNG Message(n) reads. Set once at start.
void SetLanguageHome(std::string_view home);

// Line n (1-based) of home + separator + "TESSERA.LNG". An empty line, or a line beyond
// the end of the file, gives " ". If the file cannot be opened, writes "Error! Unable
// access to language file: " + its path as a console line (log_sink.h: through the
// program's service entry inside a library) and ends the process with exit code 254.
std::string Message(std::string_view home, int n);
// The same with the home directory given to SetLanguageHome.
std::string Message(int n);

}  // namespace tessera::support
