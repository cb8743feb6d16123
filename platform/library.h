// library.h -- loading shared libraries (CORE.DLL, plug-ins) and finding their exports.
#pragma once

#include <string>
#include <string_view>

namespace tessera::platform {

using LibraryHandle = void*;

// Loads the library at `path` (resolved case-insensitively; a bare file name means the
// file in the current directory, never a search of the system's library path). nullptr
// on failure; LibraryError() then tells why.
LibraryHandle LoadLibrary(std::string_view path);
// Address of the export `name`, or nullptr (LibraryError() tells why).
void* FindSymbol(LibraryHandle library, const char* name);
void FreeLibrary(LibraryHandle library);
std::string LibraryError();

}  // namespace tessera::platform
