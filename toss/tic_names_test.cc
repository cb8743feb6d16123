// tic_names_test.cc -- names for new TICs.
#include "toss/tic_names.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/fs.h"
#include "support/test_helpers.h"

namespace tessera::toss {
namespace {

// Draws 200 names with the default draw and writes a file under each one, so later draws must
// avoid those already taken; the set then shows that all 200 differ. The pattern allows digits and
// capitals except W.
TEST(TicNamesTest, NewNamesAreFreeAndOfTheSystemsForm) {
  support::testing::TempDir dir;
  const std::regex form("QZ[0-9A-VXYZ]{6}\\.TIC");
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string name = NewTicName(dir.path());
    EXPECT_TRUE(std::regex_match(name, form)) << name;
    platform::DirEntry entry;
    EXPECT_FALSE(platform::Stat(dir / name, &entry)) << name;
    dir.Write(name, "");  // taken from now on
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 200u);
}

}  // namespace
}  // namespace tessera::toss
