// library.cc -- shared libraries through dlopen.
#include <dlfcn.h>

#include "platform/fs.h"
#include "platform/library.h"

namespace tessera::platform {
namespace {
std::string last_library_error;
}  // namespace

LibraryHandle LoadLibrary(std::string_view path) {
  std::string real = Resolve(path);
  // dlopen would search the library path for a bare name; a library is always a file here.
  if (real.find('/') == std::string::npos) real = "./" + real;
  void* handle = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    last_library_error = reason != nullptr ? reason : "unknown error";
  }
  return handle;
}

void* FindSymbol(LibraryHandle library, const char* name) {
  if (library == nullptr) return nullptr;
  dlerror();
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    const char* reason = dlerror();
    last_library_error = reason != nullptr ? reason : std::string("no symbol ") + name;
  }
  return symbol;
}

void FreeLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

std::string LibraryError() { return last_library_error; }

}  // namespace tessera::platform
