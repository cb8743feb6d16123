// name_filter_test.cc -- the hashed name set of large directories.
#include "platform/posix/name_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace tessera::platform::posix {
namespace {

TEST(NameFilter, HoldsEveryNameAddedInAnyCaseAndNoOther) {
  NameFilter filter;
  EXPECT_FALSE(filter.MayHold("a.tic"));
  filter.Add("file.zip");
  filter.Add("FILE.ZIP");          // the same name for the filter
  filter.Add("\xA0\xE0\xF1.txt");  // CP866 lower-case letters
  EXPECT_EQ(filter.size(), 2u);
  EXPECT_TRUE(filter.MayHold("File.Zip"));
  EXPECT_TRUE(filter.MayHold("\x80\x90\xF0.TXT"));
  EXPECT_FALSE(filter.MayHold("file.zi"));
  EXPECT_FALSE(filter.MayHold(""));
}

// Growing keeps every name; none of another set of names shows up.
TEST(NameFilter, KeepsEveryNameThroughGrowth) {
  NameFilter filter;
  for (int i = 0; i < 100000; ++i) filter.Add("te" + std::to_string(i) + ".tic");
  EXPECT_EQ(filter.size(), 100000u);
  for (int i = 0; i < 100000; ++i) {
    EXPECT_TRUE(filter.MayHold("TE" + std::to_string(i) + ".TIC")) << i;
    EXPECT_FALSE(filter.MayHold("te" + std::to_string(i) + ".ti")) << i;
  }
}

}  // namespace
}  // namespace tessera::platform::posix
