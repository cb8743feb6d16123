// file_test.cc -- File, whole-file helpers and the entry operations.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

using testing::TestDir;

// Exercises File, the whole-file helpers and the entry operations on real files, often asking for
// a name in other letters than it has on disk. Results are checked by reading the contents back,
// and failures by the code in LastError().
std::string Contents(const std::string& path) {
  std::string contents;
  EXPECT_TRUE(ReadWholeFile(path, &contents)) << path;
  return contents;
}

TEST(File, OpenModes) {
  TestDir dir;
  File file;
  EXPECT_FALSE(file.Open(dir / "none", OpenMode::kRead));
  EXPECT_EQ(LastError(), ENOENT);
  EXPECT_FALSE(LastErrorText().empty());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(dir / "none", OpenMode::kReadWrite));

  ASSERT_TRUE(file.Open(dir / "a.txt", OpenMode::kCreateNew));
  ASSERT_TRUE(file.Write("first"));
  ASSERT_TRUE(file.Close());
  // "A.TXT" resolves to the existing a.txt, so O_EXCL refuses it; taken literally, it would create
  // a second file on a case-sensitive file system.
  EXPECT_FALSE(file.Open(dir / "A.TXT", OpenMode::kCreateNew));
  EXPECT_EQ(LastError(), EEXIST);

  ASSERT_TRUE(file.Open(dir / "a.txt", OpenMode::kAppend));
  ASSERT_TRUE(file.Write("+more"));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(Contents(dir / "a.txt"), "first+more");

  // kCreate empties the file: without that, "new" would overwrite only the first three of the ten
  // bytes of "first+more".
  ASSERT_TRUE(file.Open(dir / "a.txt", OpenMode::kCreate));
  ASSERT_TRUE(file.Write("new"));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(Contents(dir / "a.txt"), "new");

  ASSERT_TRUE(file.Open(dir / "a.txt", OpenMode::kRead));
  // The open succeeded, but the descriptor is read-only, so it is the write that fails.
  EXPECT_FALSE(file.Write("x"));
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(file.Close());  // closing a closed file is harmless
}

TEST(File, ReadWriteSeekTruncate) {
  TestDir dir;
  File file;
  ASSERT_TRUE(file.Open(dir / "data.bin", OpenMode::kCreate));
  ASSERT_TRUE(file.Write("0123456789"));
  EXPECT_EQ(file.Size(), 10);
  EXPECT_EQ(file.Position(), 10);
  ASSERT_TRUE(file.Seek(4));
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "456");
  EXPECT_EQ(file.Position(), 7);
  // Three bytes are left after position 7, so a request for 16 gives 3; the 0 that follows marks
  // the end of the file.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
  ASSERT_TRUE(file.Truncate(5));
  EXPECT_EQ(file.Size(), 5);
  // Truncating left the position at 10, beyond the five bytes "01234". After the seek to 2, "X"
  // replaces the "2" and gives "01X34".
  ASSERT_TRUE(file.Seek(2));
  ASSERT_TRUE(file.Write("X"));
  EXPECT_TRUE(file.Sync());
  // Moving hands over the descriptor and leaves the source closed, which is why reading from it
  // below fails with EBADF.
  File moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  ASSERT_TRUE(moved.Close());
  EXPECT_EQ(Contents(dir / "data.bin"), "01X34");
  EXPECT_EQ(file.Read(buffer, 1), -1);
  EXPECT_EQ(LastError(), EBADF);
}

TEST(File, ReadAtLeavesThePositionAlone) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("data.bin", "0123456789"));
  File file;
  // The check for an open file comes before the size is looked at, so even a request for no bytes
  // fails.
  EXPECT_EQ(file.ReadAt(0, nullptr, 0), -1);
  EXPECT_EQ(LastError(), EBADF);
  ASSERT_TRUE(file.Open(dir / "DATA.BIN", OpenMode::kRead));
  ASSERT_TRUE(file.Seek(2));
  char buffer[16] = {};
  EXPECT_EQ(file.ReadAt(6, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "678");
  EXPECT_EQ(file.ReadAt(8, buffer, sizeof buffer), 2);  // the end of the file
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(file.ReadAt(20, buffer, 4), 0);
  // Still 2 from the Seek, after reads at 6, 8 and 20; the next Read therefore starts with "2".
  EXPECT_EQ(file.Position(), 2);
  EXPECT_EQ(file.Read(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "23");
}

TEST(WholeFile, WritesAtomicallyAndLeavesNoTemporaryFile) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("Setup.Cix", "old"));
  ASSERT_TRUE(WriteFileAtomically(dir / "SETUP.CIX", "new contents"));
  EXPECT_EQ(Contents(dir / "Setup.Cix"), "new contents");
  std::vector<DirEntry> entries;
  ASSERT_TRUE(FindFiles(dir.path(), "*", &entries));
  // One entry means that no temporary is left and that no second file named SETUP.CIX was made;
  // the old spelling stays.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Setup.Cix");

  ASSERT_TRUE(WriteFileAtomically(dir / "FRESH.DAT", ""));
  EXPECT_TRUE(dir.Exists("FRESH.DAT"));
  EXPECT_EQ(Contents(dir / "fresh.dat"), "");
  // The directory "none" does not exist, and writing does not create it.
  EXPECT_FALSE(WriteFileAtomically(dir / "none/x.dat", "x"));
}

// The mask drops the file type from st_mode, so that the result compares directly with values such
// as 0600.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(WholeFile, ACopyCanTakeThePermissionsOfAnotherFile) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("secret.cfg", "password"));
  ASSERT_EQ(chmod((dir / "secret.cfg").c_str(), 0600), 0);
  ASSERT_TRUE(dir.Touch("open.bak", "old"));
  ASSERT_EQ(chmod((dir / "open.bak").c_str(), 0644), 0);

  // The third argument names the file whose mode is taken: open.bak had 0644 and ends with the
  // 0600 of secret.cfg.
  ASSERT_TRUE(WriteFileAtomically(dir / "OPEN.BAK", "password", dir / "SECRET.CFG"));
  EXPECT_EQ(ModeOf(dir / "open.bak"), 0600u);
  EXPECT_EQ(Contents(dir / "open.bak"), "password");
  // Without that file, the one replaced keeps its own.
  ASSERT_TRUE(WriteFileAtomically(dir / "secret.cfg", "new", dir / "missing.cfg"));
  EXPECT_EQ(ModeOf(dir / "secret.cfg"), 0600u);
}

TEST(EntryOperations, RenameReplacesAnExistingTarget) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("from.txt", "from"));
  ASSERT_TRUE(dir.Touch("to.txt", "to"));
  ASSERT_TRUE(RenameFile(dir / "FROM.TXT", dir / "TO.TXT"));
  EXPECT_FALSE(dir.Exists("from.txt"));
  // Exists() goes by the exact spelling here: the rename replaced to.txt and did not add a TO.TXT
  // beside it.
  EXPECT_FALSE(dir.Exists("TO.TXT"));
  EXPECT_EQ(Contents(dir / "to.txt"), "from");
  EXPECT_FALSE(RenameFile(dir / "from.txt", dir / "x.txt"));
  EXPECT_EQ(LastError(), ENOENT);
}

TEST(EntryOperations, RenameNewNeverReplaces) {
  TestDir dir;
  ASSERT_TRUE(dir.Touch("flag.new", "ours"));
  ASSERT_TRUE(dir.Touch("taken.bsy", "theirs"));
  // The name resolves to taken.bsy, and link() refuses an existing name with EEXIST where rename()
  // would replace it.
  EXPECT_FALSE(RenameNew(dir / "flag.new", dir / "TAKEN.BSY"));
  EXPECT_EQ(LastError(), EEXIST);
  EXPECT_EQ(Contents(dir / "taken.bsy"), "theirs");
  ASSERT_TRUE(RenameNew(dir / "flag.new", dir / "free.bsy"));
  EXPECT_FALSE(dir.Exists("flag.new"));
  EXPECT_EQ(Contents(dir / "free.bsy"), "ours");
  EXPECT_TRUE(FileExists(dir / "FREE.BSY"));  // the directory cache knows it
}

TEST(EntryOperations, RemoveAndDirectories) {
  TestDir dir;
  EXPECT_FALSE(RemoveFile(dir / "none"));
  EXPECT_EQ(LastError(), ENOENT);
  ASSERT_TRUE(MakeDirectory(dir / "Area"));
  // "AREA" resolves to the existing Area, so mkdir fails instead of making a second directory.
  EXPECT_FALSE(MakeDirectory(dir / "AREA"));
  EXPECT_EQ(LastError(), EEXIST);
  ASSERT_TRUE(dir.Touch("Area/f"));
  // rmdir refuses a directory that still has an entry; the file has to go first.
  EXPECT_FALSE(RemoveDirectory(dir / "area"));
  ASSERT_TRUE(RemoveFile(dir / "AREA/F"));
  ASSERT_TRUE(RemoveDirectory(dir / "area"));
  EXPECT_FALSE(dir.Exists("Area"));
}

TEST(EntryOperations, FreeSpaceIsSane) {
  TestDir dir;
  int64_t free = FreeSpace(dir.path());
  EXPECT_GT(free, 0);
  // -1 marks a failure and so stays distinct from 0, the answer for a full disk.
  EXPECT_EQ(FreeSpace(dir / "none/deeper"), -1);
}

}  // namespace
}  // namespace tessera::platform
