#include "support/file_access.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/test_helpers.h"

namespace tessera::support {
namespace {

class FileAccessTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  testing::LogCapture log_;
};

TEST_F(FileAccessTest, ReadModeFailsOnMissingFileUnlessCreating) {
  TextFile file;
  int32_t open_before = OpenFileCount();
  EXPECT_FALSE(OpenText(CreateIfMissing::kNo, TextMode::kRead, dir_ / "NONE.TXT", &file));
  EXPECT_EQ(file.state(), FileState::kClosed);
  EXPECT_EQ(OpenFileCount(), open_before);
  ASSERT_TRUE(OpenText(CreateIfMissing::kYes, TextMode::kRead, dir_ / "NONE.TXT", &file));
  EXPECT_EQ(OpenFileCount(), open_before + 1);
  std::string line;
  EXPECT_FALSE(file.ReadLine(&line));
  EXPECT_TRUE(file.AtEnd());
  EXPECT_TRUE(CloseText(DeleteAfter::kNo, &file));
  EXPECT_EQ(OpenFileCount(), open_before);
  EXPECT_TRUE(FileExists(dir_ / "NONE.TXT"));
  EXPECT_TRUE(log_.lines().empty()) << log_.All();
}

TEST_F(FileAccessTest, AppendNeedsAnExistingFileUnlessCreating) {
  TextFile file;
  EXPECT_FALSE(OpenText(CreateIfMissing::kNo, TextMode::kAppend, dir_ / "LOG.TXT", &file));
  ASSERT_TRUE(OpenText(CreateIfMissing::kYes, TextMode::kAppend, dir_ / "LOG.TXT", &file));
  EXPECT_TRUE(file.WriteLine("one"));
  EXPECT_TRUE(CloseText(DeleteAfter::kNo, &file));
  ASSERT_TRUE(OpenText(CreateIfMissing::kNo, TextMode::kAppend, "", &file));  // keeps the name
  EXPECT_TRUE(file.Write("tw"));
  EXPECT_TRUE(file.WriteLine("o"));
  EXPECT_TRUE(CloseText(DeleteAfter::kNo, &file));
  EXPECT_EQ(testing::TempDir::Read(dir_ / "LOG.TXT"), "one\r\ntwo\r\n");
}

TEST_F(FileAccessTest, ReadingAcceptsLfAndCrLfAndCutsLongLines) {
  std::string long_line(300, 'x');
  dir_.Write("IN.TXT", "dos\r\nunix\n\r\n" + long_line + "\r\nafter\nlast");
  TextFile file;
  ASSERT_TRUE(OpenText(CreateIfMissing::kNo, TextMode::kRead, dir_ / "IN.TXT", &file));
  std::string line;
  const std::string expected[] = {"dos", "unix", "", std::string(255, 'x'), "after", "last"};
  for (const std::string& want : expected) {
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_EQ(line, want);
  }
  EXPECT_FALSE(file.ReadLine(&line));
  EXPECT_TRUE(CloseText(DeleteAfter::kYes, &file));
  EXPECT_FALSE(FileExists(dir_ / "IN.TXT"));
}

TEST_F(FileAccessTest, ManyLinesAcrossBufferBoundaries) {
  TextFile out;
  ASSERT_TRUE(OpenText(CreateIfMissing::kNo, TextMode::kRewrite, dir_ / "BIG.TXT", &out));
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(out.WriteLine("line number " + std::to_string(i)));
  ASSERT_TRUE(CloseText(DeleteAfter::kNo, &out));
  TextFile in;
  ASSERT_TRUE(OpenText(CreateIfMissing::kNo, TextMode::kRead, dir_ / "BIG.TXT", &in));
  std::string line;
  int count = 0;
  while (in.ReadLine(&line)) {
    ASSERT_EQ(line, "line number " + std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 20000);
  CloseText(DeleteAfter::kNo, &in);
}

TEST_F(FileAccessTest, MisuseIsLoggedWithTheModeAndLeavesTheFirstFileOpen) {
  struct Case { TextMode mode; const char* words; };
  const Case cases[] = {
      {TextMode::kRead, " already open for reading, send message to author!!"},
      {TextMode::kRewrite, " already open for writing, send message to author!!"},
  };
  for (const Case& c : cases) {
    testing::CapturedLines().clear();
    TextFile file;
    std::string first = dir_ / "FIRST.TXT";
    ASSERT_TRUE(OpenText(CreateIfMissing::kYes, c.mode, first, &file));
    EXPECT_FALSE(OpenText(CreateIfMissing::kYes, TextMode::kRewrite, dir_ / "OTHER.TXT", &file));
    EXPECT_EQ(file.name(), first);
    EXPECT_NE(file.state(), FileState::kClosed);
    EXPECT_FALSE(FileExists(dir_ / "OTHER.TXT"));
    EXPECT_TRUE(log_.Has("!File " + first + c.words)) << log_.All();
    EXPECT_TRUE(CloseText(DeleteAfter::kNo, &file));
    EXPECT_FALSE(CloseText(DeleteAfter::kNo, &file));
    EXPECT_TRUE(log_.Has("!File already closed, send message to author!!")) << log_.All();
  }
  RecordFile records;
  std::string name = dir_ / "DATA.DAT";
  ASSERT_TRUE(OpenRecords(CreateIfMissing::kNo, 4, RecordMode::kUpdate, name, &records));
  EXPECT_FALSE(OpenRecords(CreateIfMissing::kNo, 4, RecordMode::kRead, name, &records));
  EXPECT_TRUE(log_.Has("!File " + name +
                       " already open for reading and writing, send message to author!!"));
  EXPECT_TRUE(CloseRecords(DeleteAfter::kNo, &records));
  EXPECT_FALSE(CloseRecords(DeleteAfter::kNo, &records));
}

TEST_F(FileAccessTest, CloseFailureIsLoggedWithItsNumber) {
  TextFile file;
  std::string name = dir_ / "GONE.TXT";
  ASSERT_TRUE(OpenText(CreateIfMissing::kNo, TextMode::kRewrite, name, &file));
  std::filesystem::remove(name);  // deleting after the close must now fail
  EXPECT_FALSE(CloseText(DeleteAfter::kYes, &file));
  ASSERT_FALSE(log_.lines().empty());
  EXPECT_EQ(log_.lines().back().rfind("DError with TFClose: ", 0), 0u) << log_.All();
  EXPECT_NE(log_.lines().back(), "DError with TFClose: 0");

  RecordFile records;
  ASSERT_TRUE(OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRewrite, name, &records));
  std::filesystem::remove(name);
  EXPECT_FALSE(CloseRecords(DeleteAfter::kYes, &records));
  EXPECT_EQ(log_.lines().back().rfind("DError with FClose: ", 0), 0u) << log_.All();
}

TEST_F(FileAccessTest, RecordFiles) {
  std::string name = dir_ / "REC.DAT";
  RecordFile file;
  EXPECT_FALSE(OpenRecords(CreateIfMissing::kNo, 4, RecordMode::kRead, name, &file));
  ASSERT_TRUE(OpenRecords(CreateIfMissing::kNo, 4, RecordMode::kUpdate, name, &file));  // created
  EXPECT_EQ(file.Count(), 0);
  EXPECT_TRUE(file.WriteRecord("AAAA"));
  EXPECT_TRUE(file.WriteRecord("BBBB"));
  ASSERT_TRUE(CloseRecords(DeleteAfter::kNo, &file));

  ASSERT_TRUE(OpenRecords(CreateIfMissing::kNo, 4, RecordMode::kUpdate, name, &file));
  EXPECT_EQ(file.Position(), 2);  // at the end
  EXPECT_TRUE(file.WriteRecord("CCCC"));
  EXPECT_EQ(file.Count(), 3);
  ASSERT_TRUE(file.Seek(1));
  char record[5] = {};
  ASSERT_TRUE(file.ReadRecord(record));
  EXPECT_STREQ(record, "BBBB");
  ASSERT_TRUE(file.Seek(1));
  EXPECT_TRUE(file.Truncate());
  EXPECT_EQ(file.Count(), 1);
  ASSERT_TRUE(CloseRecords(DeleteAfter::kNo, &file));

  ASSERT_TRUE(OpenRecords(CreateIfMissing::kNo, 4, RecordMode::kRead, name, &file));
  EXPECT_FALSE(file.WriteRecord("DDDD"));
  ASSERT_TRUE(file.ReadRecord(record));
  EXPECT_STREQ(record, "AAAA");
  EXPECT_FALSE(file.ReadRecord(record));
  ASSERT_TRUE(CloseRecords(DeleteAfter::kNo, &file));

  ASSERT_TRUE(OpenRecords(CreateIfMissing::kYes, 4, RecordMode::kRead, dir_ / "NEW.DAT", &file));
  EXPECT_EQ(file.Count(), 0);
  ASSERT_TRUE(CloseRecords(DeleteAfter::kYes, &file));
  EXPECT_FALSE(FileExists(dir_ / "NEW.DAT"));
}

TEST_F(FileAccessTest, ShortLastRecordIsNotARecord) {
  dir_.Write("ODD.DAT", "12345");
  RecordFile file;
  ASSERT_TRUE(OpenRecords(CreateIfMissing::kNo, 2, RecordMode::kRead, dir_ / "ODD.DAT", &file));
  char buffer[8];
  EXPECT_EQ(file.ReadRecords(buffer, 4), 2);
  EXPECT_EQ(file.Position(), 2);
  EXPECT_FALSE(file.ReadRecord(buffer));
  CloseRecords(DeleteAfter::kNo, &file);
}

TEST_F(FileAccessTest, DestroyingAnOpenFileClosesItAndCounts) {
  int32_t before = OpenFileCount();
  {
    TextFile file;
    ASSERT_TRUE(OpenText(CreateIfMissing::kNo, TextMode::kRewrite, dir_ / "T.TXT", &file));
    file.WriteLine("kept");
    EXPECT_EQ(OpenFileCount(), before + 1);
  }
  EXPECT_EQ(OpenFileCount(), before);
  EXPECT_EQ(testing::TempDir::Read(dir_ / "T.TXT"), "kept\r\n");
}

TEST_F(FileAccessTest, EraseAndExists) {
  dir_.Write("A.ZIP", "x");
  std::filesystem::create_directory(dir_ / "SUB.DIR");
  EXPECT_TRUE(FileExists(dir_ / "A.ZIP"));
  EXPECT_TRUE(FileExists(dir_ / "a.zip"));  // names resolve case-insensitively
  EXPECT_TRUE(FileExists(dir_ / "*.ZIP"));
  EXPECT_FALSE(FileExists(dir_ / "SUB.DIR"));
  EXPECT_FALSE(FileExists(dir_ / "*.DIR"));
  EXPECT_FALSE(EraseFile(dir_ / "SUB.DIR"));
  EXPECT_TRUE(EraseFile(dir_ / "A.ZIP"));
  EXPECT_FALSE(EraseFile(dir_ / "A.ZIP"));
  EXPECT_FALSE(FileExists(dir_ / "*.ZIP"));
}

}  // namespace
}  // namespace tessera::support
