// library.cc -- DLLs through LoadLibrary, GetProcAddress and FreeLibrary.
#include "platform/library.h"

#include "platform/fs.h"
#include "platform/win32/last_error.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {
namespace {
std::string last_library_error;
}  // namespace

LibraryHandle LoadLibrary(std::string_view path) {
  std::string real = Resolve(path);
  // A bare name would send LoadLibrary through the DLL search path; a library is always a
  // file here.
  if (real.find_first_of("\\:") == std::string::npos) real = ".\\" + real;
  // The DLLs a plug-in needs come from its own folder first.
  HMODULE module = LoadLibraryExA(real.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) last_library_error = win32::ErrorText(GetLastError());
  return reinterpret_cast<LibraryHandle>(module);
}

void* FindSymbol(LibraryHandle library, const char* name) {
  if (library == nullptr) return nullptr;
  FARPROC symbol = GetProcAddress(static_cast<HMODULE>(library), name);
  if (symbol == nullptr) last_library_error = std::string("no export ") + name;
  return reinterpret_cast<void*>(symbol);
}

void FreeLibrary(LibraryHandle library) {
  if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

std::string LibraryError() { return last_library_error; }

}  // namespace tessera::platform
