// name_table_test.cc -- the case-insensitive name set behind each cached listing.
#include "platform/posix/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera::platform::posix {
namespace {

std::vector<std::string> All(NameTable& table) {
  std::vector<std::string> names;
  table.ForEach([&](const std::string& name) { names.push_back(name); });
  return names;
}

std::string Found(NameTable& table, std::string_view name) {
  const std::string* found = table.Find(name);
  return found == nullptr ? "(none)" : *found;
}

TEST(NameTable, FindsAnySpellingAndPrefersTheSameOne) {
  NameTable table;
  EXPECT_EQ(Found(table, "a"), "(none)");
  table.Add("file.zip");
  table.Add("FILE.ZIP");
  table.Add("file.zip");          // already there
  table.Add("\xA0\xE0\xF1.txt");  // CP866 lower-case letters
  EXPECT_EQ(Found(table, "FILE.ZIP"), "FILE.ZIP");
  EXPECT_EQ(Found(table, "file.zip"), "file.zip");
  std::string other = Found(table, "File.Zip");
  EXPECT_TRUE(other == "file.zip" || other == "FILE.ZIP") << other;
  EXPECT_EQ(Found(table, "\x80\x90\xF0.TXT"), "\xA0\xE0\xF1.txt");
  EXPECT_EQ(Found(table, "file.zi"), "(none)");
  table.Remove("FILE.ZIP");
  table.Remove("FILE.ZIP");  // no longer there
  EXPECT_EQ(Found(table, "FILE.ZIP"), "file.zip");
  EXPECT_EQ(All(table), (std::vector<std::string>{"file.zip", "\xA0\xE0\xF1.txt"}));
}

// Growing, and compacting after many removals, keep the order and every remaining name.
TEST(NameTable, KeepsOrderAndNamesThroughGrowthAndRemovals) {
  NameTable table;
  std::vector<std::string> expected;
  for (int i = 0; i < 5000; ++i) {
    std::string name = "name" + std::to_string(i) + ".tic";
    table.Add(name);
    if (i % 3 != 0) expected.push_back(name);
  }
  for (int i = 0; i < 5000; i += 3) table.Remove("name" + std::to_string(i) + ".tic");
  EXPECT_EQ(All(table), expected);
  for (int i = 0; i < 5000; ++i) {
    std::string upper = "NAME" + std::to_string(i) + ".TIC";
    EXPECT_EQ(Found(table, upper), i % 3 == 0 ? "(none)" : "name" + std::to_string(i) + ".tic");
  }
  table.Add("name0.tic");
  EXPECT_EQ(All(table).back(), "name0.tic");
}

}  // namespace
}  // namespace tessera::platform::posix
