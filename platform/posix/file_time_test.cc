// file_time_test.cc -- modification times below the second.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

// Sets the modification time of `path` behind the layer's back, to the nanosecond.
bool SetTimeNs(const std::string& path, int64_t seconds, long nanoseconds) {
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = nanoseconds;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

TEST(FileTime, StatAndSearchesGiveTheTimeToTheNanosecond) {
  testing::TestDir dir;
  ASSERT_TRUE(dir.Touch("early"));
  ASSERT_TRUE(dir.Touch("late"));
  ASSERT_TRUE(SetTimeNs(dir / "early", 1700000000, 200000000));
  ASSERT_TRUE(SetTimeNs(dir / "late", 1700000000, 700000001));
  DirEntry early;
  DirEntry late;
  ASSERT_TRUE(Stat(dir / "EARLY", &early));
  ASSERT_TRUE(Stat(dir / "late", &late));
  EXPECT_EQ(early.mtime, late.mtime);  // the same second
  EXPECT_EQ(early.mtime_ns, int64_t{1700000000200000000});
  EXPECT_EQ(late.mtime_ns, int64_t{1700000000700000001});
  std::vector<DirEntry> found;
  ASSERT_TRUE(FindFiles(dir.path(), "LATE", &found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].mtime_ns, late.mtime_ns);
}

TEST(FileTime, SetFileTimeSetsItBelowTheSecond) {
  testing::TestDir dir;
  ASSERT_TRUE(dir.Touch("file"));
  ASSERT_TRUE(SetFileTime(dir / "FILE", 1700000000, 700000001));
  DirEntry entry;
  ASSERT_TRUE(Stat(dir / "file", &entry));
  EXPECT_EQ(entry.mtime, 1700000000);
  EXPECT_EQ(entry.mtime_ns, int64_t{1700000000700000001});
}

}  // namespace
}  // namespace tessera::platform
