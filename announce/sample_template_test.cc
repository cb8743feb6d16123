// sample_template_test.cc -- the sample node's ANNOUNCE.TPL, rendered over files of two fileechos.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "announce/announce.h"
#include "announce/announce_test_support.h"
#include "platform/fs.h"

namespace tessera::announce {
namespace {

// Announces three files of two fileechos through the sample template and compares the finished
// message line by line. The sizes, name lengths and descriptions are chosen to reach the
// template's different layouts: a short entry, a name too long for its column, wrapped long
// descriptions and the totals. The order of the two files in one fileecho depends on the directory
// listing, so the test works it out before the run.
class SampleTemplateTest : public testing::AnnounceFixture {};

TEST_F(SampleTemplateTest, HeadingsPerFileechoSizesLongDescriptionsAndTotals) {
  // The setup keeps a bare pointer into this string, which therefore has to live until Announce
  // returns.
  std::string templates = TESSERA_SAMPLE_TEMPLATES;
  setup_.template_dir = templates.data();
  // Sorting by area brings the files of one fileecho together, so each heading appears once.
  setup_.announce_sort = const_cast<char*>("AREA");
  AddFileecho("SAMPLE.FILES", "A");
  AddFileecho("SAMPLE.SOFT", "A");
  AddDefinition(3, "ECHO");
  Store("SAMPLE.FILES", "README.TXT", std::string(1234, 'r'));
  Store("SAMPLE.SOFT", "A_VERY_LONG_NAME.ZIP", std::string(2000000, 's'));
  // Without LDesc lines the entry shows the Desc text; the other two TICs have both, and their
  // LDesc text is shown.
  KeepTic("1.TIC", "SAMPLE.FILES", "README.TXT",
          "Areadesc Files of the sample node\r\nDesc Read me first\r\n");
  KeepTic("2.TIC", "SAMPLE.SOFT", "A_VERY_LONG_NAME.ZIP",
          "Areadesc Software for points\r\nDesc A tool with a long name\r\n"
          "LDesc A tool with a long name and a longer description, which wraps at the\r\n"
          "LDesc margin of the long descriptions and is indented under the first line.\r\n");
  Store("SAMPLE.SOFT", "TOOL.ZIP", "0123456789");
  KeepTic("3.TIC", "SAMPLE.SOFT", "TOOL.ZIP",
          "Areadesc Software for points\r\nDesc Small tool\r\n"
          "LDesc Small tool for every purpose a sysop could think of, packed\r\nLDesc tight.\r\n");
  // Of two files of one fileecho the one whose TIC the directory lists later comes first.
  std::vector<platform::DirEntry> listed;
  // Must be read before Announce, which removes the posted TICs from this directory.
  ASSERT_TRUE(platform::FindFiles(announce_dir_, "*.TIC", &listed));
  auto position = [&](const char* name) {
    return std::find_if(listed.begin(), listed.end(),
                        [&](const platform::DirEntry& entry) { return entry.name == name; }) -
           listed.begin();
  };
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 1u);
  std::vector<std::string> body = host_.posts[0].body;
  ASSERT_FALSE(body.empty());
  EXPECT_TRUE(body[0].starts_with(" New files arrived on ")) << body[0];
  const std::string rule(78, '-');
  std::vector<std::string> expected = {
      " ===============================",        "",
      " SAMPLE.FILES  Files of the sample node", " " + rule,
      " README.TXT        1,234  Read me first", "",
      " SAMPLE.SOFT  Software for points",       " " + rule,
  };
  // The 20 characters of the name reach into the columns where the size is printed, so the size
  // and the description start on the next line.
  const std::vector<std::string> long_name = {
      " A_VERY_LONG_NAME.ZIP",
      "               2,000,000  A tool with a long name and a longer ",
      "                          description, which wraps at the margin of ",
      "                          the long descriptions and is indented under ",
      "                          the first line. ",
  };
  // The second line's padding makes a piece of blanks, which gets no line.
  const std::vector<std::string> tool = {
      " TOOL.ZIP             10  Small tool for every purpose a sysop could ",
      "                          think of, packed tight." + std::string(22, ' ')};
  // Both TICs have the same area and so equal keys; the one read later goes first.
  const bool tool_first = position("3.TIC") > position("2.TIC");
  for (const auto* block : {tool_first ? &tool : &long_name, tool_first ? &long_name : &tool}) {
    expected.insert(expected.end(), block->begin(), block->end());
  }
  // The total is 1,234 + 2,000,000 + 10 = 2,001,244 bytes.
  for (const std::string& line :
       {std::string(), " " + rule, std::string(" Total: 3 file(s), 2,001,244 bytes"), std::string(),
        std::string(" Tessera/W32 v1.00 alpha 14")}) {
    expected.push_back(line);
  }
  // The first line goes on after the words checked above, so the exact comparison starts with the
  // second.
  EXPECT_EQ(std::vector<std::string>(body.begin() + 1, body.end()), expected);
}

}  // namespace
}  // namespace tessera::announce
