// file_lock_test.cc -- File::Lock: shared and exclusive holders, waiting, release on close.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Checks File::Lock between several Files of one process that have the same file open. They can
// exclude each other because F_OFD_SETLK locks belong to the open file description; per-process
// locks would not conflict here.
struct Opened {
  File file;
  explicit Opened(const std::string& path, OpenMode mode = OpenMode::kReadWrite) {
    EXPECT_TRUE(file.Open(path, mode)) << path;
  }
};

TEST(FileLock, SharedHoldersCoexistAndExcludeAWriter) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("base.sqd", "data"));
  const std::string path = dir / "base.sqd";
  // fcntl wants a descriptor open for writing for an exclusive lock, hence the writer's default
  // kReadWrite; kRead is enough for shared ones.
  Opened first(path, OpenMode::kRead), second(path, OpenMode::kRead), writer(path);
  EXPECT_TRUE(first.file.Lock(LockKind::kShared, 0, 1, 0));
  EXPECT_TRUE(second.file.Lock(LockKind::kShared, 0, 1, 0));
  EXPECT_FALSE(writer.file.Lock(LockKind::kExclusive, 0, 1, 0));
  EXPECT_EQ(LastError(), EAGAIN);
  EXPECT_TRUE(writer.file.Lock(LockKind::kExclusive, 1, 3, 0));  // other bytes are free
  // Closing drops the holder's lock, and the writer gets byte 0 only after both readers are gone.
  ASSERT_TRUE(first.file.Close());
  ASSERT_TRUE(second.file.Close());
  EXPECT_TRUE(writer.file.Lock(LockKind::kExclusive, 0, 1, 0));
}

TEST(FileLock, AnExclusiveHolderExcludesEveryOtherAndWaitingEndsWhenItLetsGo) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("base.sqd", "data"));
  const std::string path = dir / "base.sqd";
  Opened holder(path), reader(path, OpenMode::kRead), writer(path);
  ASSERT_TRUE(holder.file.Lock(LockKind::kExclusive, 0, 1, 0));
  EXPECT_FALSE(reader.file.Lock(LockKind::kShared, 0, 1, 0));
  // Polls every 20 ms: tries with waited at 0, 20, 40 and 60, then gives up.
  EXPECT_FALSE(writer.file.Lock(LockKind::kExclusive, 0, 1, 60));

  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.file.Close();
  });
  EXPECT_TRUE(writer.file.Lock(LockKind::kExclusive, 0, 1, 5000));
  // The thread uses holder by reference, so it must end before holder goes out of scope.
  release.join();
}

TEST(FileLock, AClosedFileCannotBeLocked) {
  File file;
  EXPECT_FALSE(file.Lock(LockKind::kShared, 0, 1, 0));
  EXPECT_EQ(LastError(), EBADF);
}

}  // namespace
}  // namespace tessera::platform
