// sections_test.cc -- template files read into head, item and foot sections.
#include "template/sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/test_helpers.h"

namespace tessera::templates {
namespace {

using Lines = std::vector<std::string>;

TEST(LoadSectionsTest, SplitsCaseSensitiveSectionLinesFromTheSixthCharacter) {
  support::testing::TempDir dir;
  const std::string file = dir.Write("T.TPL",
                                     "@headHello\r\n"
                                     "@item @file@\r\n"
                                     "rem any text\r\n"
                                     "@HEADupper case\n"
                                     "@footEnd\n"
                                     "@head second\n"
                                     "@hea\n"
                                     "@item\n");
  Sections sections;
  sections.foot.push_back("stale");
  ASSERT_TRUE(LoadSections(file, &sections));
  EXPECT_EQ(sections.head, (Lines{"Hello", " second"}));
  EXPECT_EQ(sections.item, (Lines{" @file@", ""}));
  EXPECT_EQ(sections.foot, (Lines{"End"}));
}

TEST(LoadSectionsTest, LongLinesAreCutAt255) {
  support::testing::TempDir dir;
  const std::string file = dir.Write("LONG.TPL", "@item" + std::string(300, 'x') + "\n");
  Sections sections;
  ASSERT_TRUE(LoadSections(file, &sections));
  ASSERT_EQ(sections.item.size(), 1u);
  EXPECT_EQ(sections.item[0], std::string(250, 'x'));
}

TEST(LoadSectionsTest, AMissingFileOrADirectoryLeavesTheSectionsEmpty) {
  support::testing::TempDir dir;
  ASSERT_TRUE(platform::MakeDirectory(dir / "ANNOUNCE.TPL"));
  for (const char* name : {"NONE.TPL", "ANNOUNCE.TPL"}) {
    Sections sections;
    sections.head.push_back("stale");
    EXPECT_FALSE(LoadSections(dir / name, &sections)) << name;
    EXPECT_TRUE(sections.head.empty() && sections.item.empty() && sections.foot.empty()) << name;
  }
}

}  // namespace
}  // namespace tessera::templates
