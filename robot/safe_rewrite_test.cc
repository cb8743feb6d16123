// safe_rewrite_test.cc -- a configuration file replaced with its backup, never lost.
#include "robot/safe_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "robot/robot_test_support.h"

namespace tessera::robot {
namespace {

using support::testing::Native;
using testing::NodeFolder;

// Checks the file replacement in a real temporary folder: how sibling names are formed, a complete
// rewrite, a stop between its two steps, a backup that cannot be written, and names that must be
// refused. The tests read the files back from disk, and a LogCapture collects the log lines where
// a refusal should explain itself. In the name cases, "links" keeps "li" and becomes "liBAK",
// while "ab" has nothing left to keep and becomes "BAK".
TEST(SiblingName, TheLastThreeCharactersOfTheName) {
  EXPECT_EQ(SiblingName(Native("/node/FILEECHO.CFG"), "TMP"), Native("/node/FILEECHO.TMP"));
  EXPECT_EQ(SiblingName(Native("/node.d/links"), "BAK"), Native("/node.d/liBAK"));
  EXPECT_EQ(SiblingName(Native("/node/ab"), "BAK"), Native("/node/BAK"));
  EXPECT_EQ(SiblingName("areas.cfg", "TMP"), "areas.TMP");
}

TEST(RewriteWithBackup, TheBackupHoldsTheOldContentsAndIsAsPrivate) {
  NodeFolder node;
  node.Write("areas.cfg", "old");
  // Narrow permissions are set explicitly, so a backup made with wider default ones would fail the
  // comparison below.
  std::filesystem::permissions(
      node / "areas.cfg", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(RewriteWithBackup(node / "areas.cfg", "old", "new"));
  EXPECT_EQ(node.Read("areas.cfg"), "new");
  EXPECT_EQ(node.Read("areas.BAK"), "old");
  for (const char* name : {"areas.cfg", "areas.BAK"}) {
    EXPECT_EQ(std::filesystem::status(node / name).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << name;
  }
  // The entries are areas.cfg, areas.BAK and the language file of NodeFolder; a temporary file
  // left behind would make four.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(node.path()), {}),
            3);  // and TESSERA.LNG
}

TEST(RewriteWithBackup, ACrashBetweenTheStepsLeavesTheFileInPlace) {
  NodeFolder node;
  node.Write("areas.cfg", "old");
  // An older backup is already there, to show that the first step replaces it.
  node.Write("areas.BAK", "older");
  // The process dies right after the first step: the file is still the old one.
  ASSERT_TRUE(SaveBackup(node / "areas.cfg", "old"));
  EXPECT_EQ(node.Read("areas.cfg"), "old");
  EXPECT_EQ(node.Read("areas.BAK"), "old");
}

TEST(RewriteWithBackup, ABackupThatCannotBeWrittenChangesNothing) {
  NodeFolder node;
  node.Write("areas.cfg", "old");
  // A directory under the backup's name makes the first step fail.
  std::filesystem::create_directories(node / "areas.BAK");
  support::testing::LogCapture log;
  EXPECT_FALSE(RewriteWithBackup(node / "areas.cfg", "old", "new"));
  EXPECT_EQ(node.Read("areas.cfg"), "old");
  ASSERT_EQ(log.lines().size(), 1u);
  // Searching at position 0 only makes this a prefix test, as the system's error text that follows
  // can differ.
  EXPECT_EQ(log.lines()[0].rfind("!Unable write backup file " + node / "areas.BAK", 0), 0u)
      << log.All();
}

TEST(CanMakeTemporaryBeside, RefusesNamesThatWouldOverwriteTheFileItself) {
  NodeFolder node;
  node.Write("areas.cfg", "x");
  node.Write("old.bak", "x");
  node.Write("work.tmp", "x");
  support::testing::LogCapture log;
  EXPECT_TRUE(CanMakeTemporaryBeside(node / "areas.cfg"));
  EXPECT_FALSE(node.Exists("areas.TMP"));
  EXPECT_FALSE(CanMakeTemporaryBeside(node / "old.bak"));
  EXPECT_FALSE(CanMakeTemporaryBeside(node / "work.tmp"));
  // The unchanged contents show that the refusal came before the probe could touch the file.
  EXPECT_EQ(node.Read("work.tmp"), "x");
  // One line for each of the two refusals, none for the accepted name.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace tessera::robot
