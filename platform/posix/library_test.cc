// library_test.cc -- loading shared libraries.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/cp866.h"
#include "platform/library.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

TEST(Library, MissingFileFailsWithAReason) {
  TestDir dir;
  EXPECT_EQ(LoadLibrary(dir / "CORE.DLL"), nullptr);
  EXPECT_NE(LibraryError().find("CORE.DLL"), std::string::npos) << LibraryError();
}

TEST(Library, FileThatIsNoLibraryFails) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("core.dll", "this is text, not a shared object"));
  EXPECT_EQ(LoadLibrary(dir / "CORE.DLL"), nullptr);
  EXPECT_NE(LibraryError().find("core.dll"), std::string::npos) << LibraryError();
}

TEST(Library, LoadsByAPathInOtherLettersAndFindsExports) {
  // The C library this test runs with, named in upper case.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::fclose), &info), 0);
  std::string upper = info.dli_fname;
  for (char& c : upper) c = static_cast<char>(Cp866Upper(static_cast<unsigned char>(c)));
  LibraryHandle library = LoadLibrary(upper);
  ASSERT_NE(library, nullptr) << upper << ": " << LibraryError();
  EXPECT_NE(FindSymbol(library, "fclose"), nullptr);
  EXPECT_EQ(FindSymbol(library, "no_such_export_here"), nullptr);
  EXPECT_NE(LibraryError().find("no_such_export_here"), std::string::npos) << LibraryError();
  FreeLibrary(library);
  EXPECT_EQ(FindSymbol(nullptr, "fclose"), nullptr);
}

}  // namespace
}  // namespace tessera::platform
