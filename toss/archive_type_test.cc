// archive_type_test.cc -- archives recognised by the IDENT bytes of COMPRESS.CFG.
#include "toss/archive_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/list.h"
#include "support/test_helpers.h"
#include "toss/archiver_test_support.h"

namespace tessera::toss {
namespace {

using support::testing::TempDir;
using testing::ArchiverList;

// Runs DetectArchive over small files written to a temporary directory, against a list of
// archivers whose order and offsets each provoke one rule. The first test checks which archiver
// wins and that its templates are handed over; the second goes through the error names in the
// order in which the checks are made.
TEST(DetectArchive, TakesTheFirstArchiverWhoseSignatureStandsAtItsOffset) {
  TempDir dir;
  ArchiverList archivers;
  // Stands first so that it would win every case if an empty signature matched.
  archivers.Add("BROKEN", 0, "");  // an IDENT line that could not be read
  archivers.Add("ZIP", 0, "PK\x03\x04", "zip -j @ARCHIVE @FILE", "zip -z @ARCHIVE < @FILE",
                "unzip @ARCHIVE @FILE -d @TEMP");
  archivers.Add("ARJ", 0, "\x60\xEA");
  archivers.Add("LHA", 2, "-lh");
  // Offset 5000 lies past the 4096 bytes read at the start, so this entry exercises the seek and
  // second read.
  archivers.Add("FAR", 5000, "END");
  // Has the signature of ZIP but comes later, so a result of ZIP shows that list order decides.
  archivers.Add("ZIP2", 0, "PK\x03\x04");
  TsSetup setup{};
  setup.archivers = archivers.list();

  // The boundary cases follow from the size rule: 4 bytes of signature in a 4-byte file are
  // refused and one more byte makes it ZIP. The cut signature gives 5002 bytes, and 5000 + 3 is
  // not below that.
  struct Case {
    const char* contents_name;
    std::string contents;
    const char* type;
  } cases[] = {
      {"zip", std::string("PK\x03\x04") + "rest", "ZIP"},
      {"arj", std::string("\x60\xEA") + "xx", "ARJ"},
      {"lha", std::string("!\x5B-lh0-") + "data", "LHA"},
      {"far offset", std::string(5000, 'x') + "END!", "FAR"},
      {"text", "plain text, no archive", "ERROR.UNKNOWN ARCHIVE"},
      {"exactly offset + ident", "PK\x03\x04", "ERROR.UNKNOWN ARCHIVE"},
      {"one byte more", std::string("PK\x03\x04") + "x", "ZIP"},
      {"signature cut off", std::string(5000, 'x') + "EN", "ERROR.UNKNOWN ARCHIVE"},
      {"empty", "", "ERROR.UNKNOWN ARCHIVE"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("FILE.BIN", c.contents);
    EXPECT_EQ(DetectArchive(setup, path).name, c.type) << c.contents_name;
  }
  ArchiveType zip = DetectArchive(setup, dir.Write("A.ZIP", "PK\x03\x04zz"));
  EXPECT_TRUE(zip.Usable());
  EXPECT_EQ(zip.offset, 0);
  EXPECT_EQ(zip.signature, "PK\x03\x04");
  EXPECT_EQ(zip.add, "zip -j @ARCHIVE @FILE");
  EXPECT_EQ(zip.comment, "zip -z @ARCHIVE < @FILE");
  EXPECT_EQ(zip.extract, "unzip @ARCHIVE @FILE -d @TEMP");
  // ARJ was added without command templates.
  EXPECT_EQ(DetectArchive(setup, dir.Write("A.ARJ", "\x60\xEAzz")).add, "");
}

TEST(DetectArchive, SaysWhyThereIsNoArchiver) {
  TempDir dir;
  const std::string file = dir.Write("A.ZIP", "PK\x03\x04zz");
  // Zero-initialised, so there is no archiver list at first; this is reported before the file is
  // looked at.
  TsSetup setup{};
  ArchiveType none = DetectArchive(setup, file);
  EXPECT_EQ(none.name, "ERROR.ARCHIVES IS NIL");
  EXPECT_FALSE(none.Usable());

  ArchiverList archivers;
  archivers.Add("ZIP", 0, "PK\x03\x04");
  setup.archivers = archivers.list();
  EXPECT_EQ(DetectArchive(setup, dir / "MISSING.ZIP").name, "ERROR.FILENAME NOT FOUND");
  // A directory exists but is reported like a missing file.
  EXPECT_EQ(DetectArchive(setup, dir.path()).name, "ERROR.FILENAME NOT FOUND");
  EXPECT_EQ(DetectArchive(setup, dir / "a.zip").name, "ZIP");  // found in any letter case
  EXPECT_FALSE(DetectArchive(setup, dir / "MISSING.ZIP").Usable());
}

}  // namespace
}  // namespace tessera::toss
