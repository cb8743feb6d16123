// sync_test.cc -- the durability barrier: which paths it accepts.
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

TEST(SyncFileSystems, FlushesTheFileSystemOfEveryPathThatLeadsToOne) {
  testing::TestDir dir;
  ASSERT_TRUE(dir.Mkdir("outbound"));
  ASSERT_TRUE(dir.Touch("outbound/139c0034.hlo", "/files/a.zip\r\n"));
  // One file system, flushed once for all of them.
  EXPECT_TRUE(SyncFileSystems({dir.path(), dir / "outbound/139c0034.hlo", dir / "OUTBOUND",
                               dir / "not/made/yet", "relative-and-missing"}));
  EXPECT_TRUE(SyncFileSystem(dir / "outbound"));
  EXPECT_TRUE(SyncFileSystems({}));
}

TEST(SyncFileSystems, APathThroughAFileFailsAndTheOthersAreFlushedAllTheSame) {
  testing::TestDir dir;
  ASSERT_TRUE(dir.Touch("file"));
  EXPECT_FALSE(SyncFileSystems({dir / "file/below", dir.path()}));
  EXPECT_EQ(LastError(), ENOTDIR);
}

}  // namespace
}  // namespace tessera::platform
