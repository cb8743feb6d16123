#include "support/language.h"

#include <string>

#include <gtest/gtest.h>

#include "support/test_helpers.h"

namespace tessera::support {
namespace {

TEST(LanguageTest, LinesByNumberAndBlankForEmptyOrMissingLines) {
  testing::TempDir home;
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += i == 4 ? "\r\n" : "line " + std::to_string(i) + "\r\n";
  home.Write("TESSERA.LNG", lines);
  EXPECT_EQ(Message(home.path(), 1), "line 1");
  EXPECT_EQ(Message(home.path(), 10), "line 10");
  EXPECT_EQ(Message(home.path(), 4), " ");
  EXPECT_EQ(Message(home.path(), 164), " ");
  SetLanguageHome(home.path());
  EXPECT_EQ(Message(3), "line 3");
}

TEST(LanguageDeathTest, MissingFileEndsTheProcessWith254) {
  testing::TempDir home;
  EXPECT_EXIT(Message(home.path(), 164), ::testing::ExitedWithCode(254), "");
}

}  // namespace
}  // namespace tessera::support
