// file_kind_test.cc -- regular files told apart from links, directories and pipes.
#include "platform/file_kind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Fills a directory with a file, a folder, two links and a pipe, and checks that only the file
// itself is accepted.
TEST(IsRegularFileItself, OnlyARegularFileThatIsNoLink) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("file_id.diz", "text"));
  ASSERT_TRUE(dir.Mkdir("folder"));
  // Both links lead to regular files, so a check that followed them would wrongly answer true.
  ASSERT_EQ(symlink((dir / "file_id.diz").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink("/etc/passwd", (dir / "outside").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  EXPECT_TRUE(IsRegularFileItself(dir / "FILE_ID.DIZ"));  // resolved case-insensitively
  // "missing" was never created: a failed lstat answers false as well.
  for (const char* name : {"link", "outside", "folder", "pipe", "missing"}) {
    EXPECT_FALSE(IsRegularFileItself(dir / name)) << name;
  }
}

}  // namespace
}  // namespace tessera::platform
