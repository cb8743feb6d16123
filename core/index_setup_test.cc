// index_setup_test.cc -- loading SETUP.CIX, the staleness rule and crash-safe replacement of index
// files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/index_files.h"
#include "core/index_record_file.h"
#include "core/index_test_support.h"
#include "core/pascal_string.h"

namespace tessera::core {
namespace {

using testing::ServiceRecorder;

class IndexSetupTest : public ::testing::Test {
 protected:
  // SETUP.CIX as WriteIndexFiles leaves it for a setup with one address and a log directory.
  void WriteSetup() {
    setup_->addresses = testing::ListOf({testing::NewAddress(2, 5020, 1, 0)});
    setup_->log_dir = testing::Text("/LOG");
    WriteIndexFiles(home_.path(), *setup_, 0);
  }
  void SetTime(const char* name, int64_t mtime) {
    ASSERT_TRUE(platform::SetFileTime(home_.File(name), mtime));
  }

  testing::ScratchHome home_;
  testing::OwnedSetup setup_;
  ServiceRecorder service_;
  std::unique_ptr<CompiledSetup> compiled_ = std::make_unique<CompiledSetup>();
};

TEST_F(IndexSetupTest, LoadsTheBlockThatWasWritten) {
  WriteSetup();
  std::memset(compiled_.get(), 0xFF, sizeof(CompiledSetup));
  ASSERT_TRUE(LoadCompiledSetup(home_.path(), compiled_.get()));
  EXPECT_EQ(+compiled_->version, kIndexVersion);
  EXPECT_EQ(+compiled_->addresses[0].net, 5020);
  EXPECT_EQ(+compiled_->addresses[1].zone, 0);
  EXPECT_EQ(PascalText(compiled_->directories[8]), "/LOG");
  EXPECT_TRUE(ServiceRecorder::Texts(TS_SERVICE_WRITE).empty());
}

TEST_F(IndexSetupTest, MissingOrShortFileIsNotLoadedAndLeavesTheBlockClear) {
  std::memset(compiled_.get(), 0xFF, sizeof(CompiledSetup));
  EXPECT_FALSE(LoadCompiledSetup(home_.path(), compiled_.get()));
  EXPECT_EQ(+compiled_->version, 0);
  home_.Write("SETUP.CIX", std::string(16538, '\0'));
  EXPECT_FALSE(LoadCompiledSetup(home_.path(), compiled_.get()));
  EXPECT_TRUE(ServiceRecorder::Texts(TS_SERVICE_WRITE).empty());
}

TEST_F(IndexSetupTest, AnotherVersionIsRefusedWithTheConsoleMessage) {
  WriteSetup();
  std::string bytes = home_.Bytes("SETUP.CIX");
  bytes[0] = static_cast<char>(0xD0);  // 41424
  home_.Write("SETUP.CIX", bytes);
  ServiceRecorder::calls().clear();
  EXPECT_FALSE(LoadCompiledSetup(home_.path(), compiled_.get()));
  EXPECT_EQ(compiled_->addresses[0].zone, 0);
  EXPECT_EQ(ServiceRecorder::calls(),
            (std::vector<std::pair<int32_t, std::string>>{
                {TS_SERVICE_WRITE, "CORE.DLL: Version setup.cix is incorrect!"},
                {TS_SERVICE_END_LINE, ""}}));
}

TEST_F(IndexSetupTest, AnIndexFileNotNewerThanTheConfigurationMakesTheIndexStale) {
  const int64_t config_time = 1700000000;
  const int64_t config_ns = config_time * 1000000000;
  EXPECT_TRUE(
      IndexIsCurrent(home_.path(), config_ns));  // nothing there: missing files are not stale
  for (const char* name : {"SETUP.CIX", "LINKS.CIX", "FILEECHO.CIX"}) {
    home_.Write(name, "x");
    SetTime(name, config_time + 10);
  }
  EXPECT_TRUE(IndexIsCurrent(home_.path(), config_ns));
  SetTime("FILEECHO.CIX", config_time);  // the same time is not later
  EXPECT_FALSE(IndexIsCurrent(home_.path(), config_ns));
  EXPECT_TRUE(IndexIsCurrent(home_.path(), config_ns - 1));
  SetTime("FILEECHO.CIX", config_time - 1);
  EXPECT_FALSE(IndexIsCurrent(home_.path(), config_ns));
  SetTime("FILEECHO.CIX", config_time + 10);
  SetTime("SETUP.CIX", config_time - 100);
  EXPECT_FALSE(IndexIsCurrent(home_.path(), config_ns));
}

TEST_F(IndexSetupTest, DeleteRemovesEveryIndexFileAndLeftoverTemporaries) {
  for (IndexFile file : kIndexFiles) home_.Write(IndexFileName(file), "x");
  home_.Write("FILEECHO.CIX.TMP", "half");
  home_.Write("TESSERA.CFG", "ADDRESS 2:5020/1");
  DeleteIndexFiles(home_.path());
  for (IndexFile file : kIndexFiles)
    EXPECT_FALSE(home_.Exists(IndexFileName(file))) << IndexFileName(file);
  EXPECT_FALSE(home_.Exists("FILEECHO.CIX.TMP"));
  EXPECT_TRUE(home_.Exists("TESSERA.CFG"));
  DeleteIndexFiles(home_.path());  // nothing left: no harm
}

TEST_F(IndexSetupTest, AnUnfinishedWriteKeepsTheOldFileWhole) {
  home_.Write("LINKS.CIX", "old contents");
  {
    AtomicRecordWriter writer(home_.File("LINKS.CIX"));
    writer.Append("new record", 10);
    EXPECT_EQ(home_.Bytes("LINKS.CIX"),
              "old contents");  // the new records are elsewhere until Commit
  }                             // dropped without Commit, as when the run dies halfway
  EXPECT_EQ(home_.Bytes("LINKS.CIX"), "old contents");
  EXPECT_FALSE(home_.Exists("LINKS.CIX.TMP"));

  AtomicRecordWriter writer(home_.File("LINKS.CIX"));
  writer.Append("new", 3);
  writer.Append("record", 6);
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(home_.Bytes("LINKS.CIX"), "newrecord");
  EXPECT_FALSE(home_.Exists("LINKS.CIX.TMP"));
}

TEST_F(IndexSetupTest, AFileThatCannotBeWrittenIsSkippedSilentlyAndLeavesNoStaleCopy) {
  home_.Write("FILEECHO.CIX", "from an older configuration");
  std::filesystem::create_directory(
      home_.File("FILEECHO.CIX.TMP"));  // the temporary cannot be created
  AtomicRecordWriter writer(home_.File("FILEECHO.CIX"));
  writer.Append("record", 6);
  EXPECT_FALSE(writer.Commit());
  EXPECT_FALSE(home_.Exists("FILEECHO.CIX"));
}

}  // namespace
}  // namespace tessera::core
