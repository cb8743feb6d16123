#include "support/descriptions.h"

#include <string>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/test_helpers.h"

namespace tessera::support {
namespace {

TEST(DescriptionsTest, FormatterTable) {
  struct Case { const char* format; int64_t size; const char* description; const char* file; const char* line; };
  const Case cases[] = {
      {"@F@ @D@", 10, "Test", "NEW.ZIP", "NEW.ZIP      Test"},
      {"@F@ @D@", 10, "Test", "VERYLONGFILENAME.ZIP", "VERYLONGFILE Test"},
      {"@S@", 1234, "", "A", "    1234"},
      {"@S@", 123456789, "", "A", "123456789"},  // wider than the column: kept whole
      {"@F@ @S@ @D@", 5, "Desc", "X.ZIP", "X.ZIP               5 Desc"},
      {"@file@|@size@|@description@", 7, "d", "f", "f           |       7|d"},
      {"@F @D", 1, "d", "f", "f            d"},          // a blank ends a macro too
      {"[@X@] @@ @", 1, "d", "f", "[@X@] @@ @"},         // unknown and doubled: unchanged
      {"plain text", 1, "d", "f", "plain text"},
      {"@D@@D@", 1, "ab", "f", "abab"},
  };
  for (const Case& c : cases) {
    std::string line = "untouched";
    EXPECT_TRUE(FormatEntry(c.format, c.size, c.description, c.file, &line)) << c.format;
    EXPECT_EQ(line, c.line) << c.format;
  }
  std::string line = "caller's line";
  EXPECT_FALSE(FormatEntry("", 1, "d", "f", &line));
  EXPECT_EQ(line, "caller's line");
  EXPECT_TRUE(FormatEntry("@D@", 1, std::string(300, 'x'), "f", &line));
  EXPECT_EQ(line.size(), 255u);
}

TEST(DescriptionsTest, ReaderTakesTheFileFromTheTempDirectory) {
  testing::TempDir dir;
  testing::LogCapture log;
  std::string listed = dir.Write("ARC/FILE_ID.DIZ", "ignored");
  dir.Write("TEMP/FILE_ID.DIZ", "first line\r\nsecond line\r\n");
  std::vector<std::string> lines = ReadDescriptionFile(listed, dir / "TEMP");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "first line");
  EXPECT_EQ(lines[1], "second line");

  EXPECT_TRUE(ReadDescriptionFile(dir / "ARC/NONE.DIZ", dir / "TEMP").empty());
  EXPECT_TRUE(log.lines().empty());

  dir.Write("ARC/ONLY.DIZ", "x");
  EXPECT_TRUE(ReadDescriptionFile(dir / "ARC/ONLY.DIZ", dir / "TEMP").empty());
  EXPECT_TRUE(log.Has("!Error open file for read: " + JoinPath(dir / "TEMP", "ONLY.DIZ")))
      << log.All();
}

TEST(DescriptionsTest, ReaderDoesNotFindAHiddenFile) {
  testing::TempDir dir;
  testing::LogCapture log;
  std::string listed = dir.Write("ARC/.FILE_ID.DIZ", "ignored");
  dir.Write("TEMP/.FILE_ID.DIZ", "hidden line\r\n");
  EXPECT_TRUE(ReadDescriptionFile(listed, dir / "TEMP").empty());
  EXPECT_TRUE(log.lines().empty()) << log.All();
}

}  // namespace
}  // namespace tessera::support
