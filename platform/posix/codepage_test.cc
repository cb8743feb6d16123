// codepage_test.cc -- locale text to CP866.
#include <locale.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/codepage.h"

namespace tessera::platform {
namespace {

bool Utf8LocaleAvailable() {
  locale_t probe = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (probe == static_cast<locale_t>(nullptr)) return false;
  freelocale(probe);
  return true;
}

TEST(LocaleToCp866, ConvertsUtf8Cyrillic) {
  if (!Utf8LocaleAvailable()) GTEST_SKIP() << "no C.UTF-8 locale";
  ASSERT_EQ(setenv("LC_ALL", "C.UTF-8", 1), 0);
  EXPECT_EQ(LocaleToCp866("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),  // Привет
            "\x8F\xE0\xA8\xA2\xA5\xE2");
  EXPECT_EQ(LocaleToCp866("\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 1.zip"), "\xF0\xAB\xAA\xA0 1.zip");  // Ёлка
  EXPECT_EQ(LocaleToCp866("price \xE2\x82\xAC 5"), "price ? 5");  // no euro sign in CP866
  EXPECT_EQ(LocaleToCp866("bad \xFF byte"), "bad ? byte");
  EXPECT_EQ(LocaleToCp866("cut \xD0"), "cut ?");
  EXPECT_EQ(LocaleToCp866("\xE2\x82 x"), "? x");  // a sequence broken off
  unsetenv("LC_ALL");
}

TEST(LocaleToCp866, LeavesAsciiUnchanged) {
  EXPECT_EQ(LocaleToCp866("Plain ASCII text, 100%!"), "Plain ASCII text, 100%!");
  EXPECT_EQ(LocaleToCp866(""), "");
}

}  // namespace
}  // namespace tessera::platform
