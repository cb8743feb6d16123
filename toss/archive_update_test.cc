// archive_update_test.cc -- a stored archive changes only when its archiver succeeded.
#include "toss/archive_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_helpers.h"
#include "toss/archiver_test_support.h"

namespace tessera::toss {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;

// Gives each test a stored file holding "original" and a work directory, then runs short shell
// commands in the role of the archiver. The tests compare the stored file, the captured log and
// the number of entries in the work directory, so they notice both a damaged original and a
// leftover folder.
class UpdateStoredArchiveTest : public ::testing::Test {
 protected:
  UpdateStoredArchiveTest() {
    work_ = dir_ / "work";
    // Creates the work directory, and is the one entry that WorkIsClean expects.
    dir_.Write("work/.keep", "");
    // Stored in lower case while Update asks for FILE.ZIP, so every test also depends on the name
    // being resolved.
    stored_ = dir_.Write("area/file.zip", "original");
    // Points into work_, which must therefore not be changed or destroyed while setup_ is in use.
    setup_.work_dir = work_.data();
  }

  bool Update(const std::string& command, int64_t limit_ms = kArchiverTimeLimitMs) {
    return UpdateStoredArchive(setup_, command, "", dir_ / "area", "FILE.ZIP",
                               {.limit_ms = limit_ms});
  }
  // The work directory holds nothing but what the test put there.
  bool WorkIsClean() const { return testing::EntryCount(work_) == 1; }

  TempDir dir_;
  LogCapture log_;
  std::string work_, stored_;
  TsSetup setup_{};
};

TEST_F(UpdateStoredArchiveTest, PutsTheChangedCopyInPlace) {
  EXPECT_TRUE(Update("printf ' changed' >> @ARCHIVE"));
  EXPECT_EQ(TempDir::Read(stored_), "original changed");
  EXPECT_TRUE(WorkIsClean());
  // The archiver worked on the copy in the work directory.
  ASSERT_FALSE(log_.lines().empty());
  // rfind with position 0 tests for a prefix; the random end of the folder name is left out. The
  // leading D is the log mark.
  EXPECT_EQ(log_.lines()[0].rfind("DCall: printf ' changed' >> '" + work_ + "/ARC", 0), 0u)
      << log_.All();
}

TEST_F(UpdateStoredArchiveTest, LeavesTheStoredFileAsItWasWhenTheArchiverFails) {
  // The first two commands damage the copy before they fail, one by status 3 and one by running
  // past its limit of 1000 ms. The third ends with status 0 but removes the archive, which only
  // the check for the file can notice.
  struct Case {
    const char* command;
    int64_t limit_ms;
    const char* line;
  } cases[] = {
      {"printf ' damaged' >> @ARCHIVE && exit 3", kArchiverTimeLimitMs, "Archiver failed, "},
      {"printf ' damaged' >> @ARCHIVE && sleep 60", 1000, "Archiver failed, "},
      {"rm @ARCHIVE", kArchiverTimeLimitMs, "Archiver left no archive, "},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Update(c.command, c.limit_ms)) << c.command;
    EXPECT_EQ(TempDir::Read(stored_), "original") << c.command;
    // The log names the file as it was asked for, in upper case, not as it is on disk.
    EXPECT_TRUE(log_.Has(std::string("!") + c.line + (dir_ / "area/FILE.ZIP") + " left as it was"))
        << log_.All();
    EXPECT_TRUE(WorkIsClean()) << c.command;
  }
}

TEST_F(UpdateStoredArchiveTest, NeedsAWorkDirectory) {
  setup_.work_dir = nullptr;
  EXPECT_FALSE(Update("printf ' changed' >> @ARCHIVE"));
  EXPECT_EQ(TempDir::Read(stored_), "original");
  EXPECT_TRUE(log_.Has("!No work directory (TEMP) to change " + (dir_ / "area/FILE.ZIP") +
                       " in, archiver not called"));
}

}  // namespace
}  // namespace tessera::toss
