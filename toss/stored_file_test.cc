// stored_file_test.cc -- real archivers change and describe a stored file.
#include "toss/stored_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/timed_command.h"
#include "support/crc32.h"
#include "support/list.h"
#include "support/test_helpers.h"
#include "support/text.h"
#include "toss/archiver_command.h"
#include "toss/archiver_test_support.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;
using testing::MakeTic;

// Runs ProcessStoredFile on archives in a temporary folder and checks the archive, the record,
// FILES.BBS and the log afterwards. The fixture switches on all the settings that matter here, so
// a test only has to put a file into the area and process it. Shell both builds the archives and
// lists them later, which means zip, unzip, arj and 7z must be installed. The LHA archive is built
// in memory instead.
const std::string kDiz = "Tessera test archive\r\nversion 1.0\r\n";

class ProcessStoredFileTest : public ::testing::Test {
 protected:
  ProcessStoredFileTest() {
    work_ = dir_ / "work";
    area_ = dir_ / "area";
    snapshot_.path = area_;
    dir_.Write("work/.keep", "");
    dir_.Write("area/.keep", "");
    add_file_ = dir_.Write("add.txt", "Added by the sample node\r\n");
    comment_ = dir_.Write("comment.txt", "Comment of the sample node\r\n");
    testing::AddSampleArchivers(&archivers_);
    setup_.archivers = archivers_.list();
    // setup_ gets raw pointers into work_ and, below, comment_, so neither string may be
    // reassigned or destroyed while setup_ is in use.
    setup_.work_dir = work_.data();
    setup_.add_file = support::NewList();
    support::ListAppend(setup_.add_file, support::CopyText("ADD.TXT"));  // as CORE.DLL keeps it
    setup_.comment_file = comment_.data();
    setup_.force_desc = 1;
    setup_.file_desc = support::NewList();
    support::ListAppend(setup_.file_desc, support::CopyText("FILE_ID.DIZ"));
    setup_.files_bbs = support::NewList();
    support::ListAppend(setup_.files_bbs, support::CopyText("FILES.BBS"));
    // Continuation lines in FILES.BBS are indented by this many spaces, which the ZIP test expects
    // literally.
    setup_.start_files_bbs = 14;
    dir_.Write("src/file_id.diz", kDiz);
    dir_.Write("src/program.exe", "binary program");
    // The working directory belongs to the whole process, so the old one is kept for the
    // destructor to restore.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());  // ADD_FILE is relative, as in the sample node
  }
  ~ProcessStoredFileTest() override {
    // Members are destroyed after this body, so the process has left the temporary folder before
    // dir_ goes.
    std::filesystem::current_path(previous_);
    support::DisposeList(setup_.add_file, nullptr);
    support::DisposeList(setup_.file_desc, nullptr);
    support::DisposeList(setup_.files_bbs, nullptr);
  }

  // Runs `command` in the test folder; its output goes to `output` when given.
  std::string Shell(const std::string& command) {
    const std::string out = dir_ / "shell.out";
    // In a chain such as "cd src && zip ...", the redirection applies to the last command only. A
    // nonzero exit status is reported with the command, but the test goes on and returns whatever
    // output there is.
    EXPECT_EQ(
        platform::RunTimedCommand(command + " > " + ShellQuoted(out) + " 2>&1", 20000).exit_status,
        0)
        << command;
    return TempDir::Read(out);
  }
  TicPtr Process(const std::string& file) {
    // This CRC differs from that of the archives used here, so ExpectRefreshed can pass only when
    // the CRC was computed anew from the stored file.
    TicPtr tic = MakeTic(file, "AREA", "00000000");
    // A text that is not in the description file, so a test can tell which of the two sources
    // reached FILES.BBS.
    tic->description = ReplaceText(tic->description, "From the TIC");
    ProcessStoredFile(setup_, snapshot_, tic.get(), &work);
    return tic;
  }
  std::vector<std::string> LongDescription(const TicRecord& tic) const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < support::ListCount(tic.long_description); ++i) {
      lines.emplace_back(
          TextOf(static_cast<const char*>(support::ListItem(tic.long_description, i))));
    }
    return lines;
  }
  // The mark is the first character of a captured line; the returned lines keep it, and their
  // order is that of the log.
  std::vector<std::string> Marked(char mark) const {
    std::vector<std::string> lines;
    for (const std::string& line : log_.lines()) {
      if (line[0] == mark) lines.push_back(line);
    }
    return lines;
  }
  // Reads the file as it is on disk now, so it belongs after the processing, when the archivers
  // have finished with it.
  void ExpectRefreshed(const TicRecord& tic, const std::string& stored) {
    EXPECT_EQ(CrcText(tic), support::Hex8(support::FileCrc32(stored)));
    EXPECT_EQ(tic.size, static_cast<int32_t>(std::filesystem::file_size(stored)));
  }

  // Declared first and therefore destroyed last, after the members that hold paths into it.
  TempDir dir_;
  LogCapture log_;
  std::filesystem::path previous_;
  std::string work_, area_, add_file_, comment_;
  testing::ArchiverList archivers_;
  TsSetup setup_{};
  FileechoSnapshot snapshot_;
  StoredFileWork work;
};

TEST_F(ProcessStoredFileTest, AZipGetsTheFileTheCommentAndItsDescriptionFile) {
  // The archive is file.zip on disk while the TIC says FILE.ZIP, so the test also covers finding a
  // stored name in another case.
  Shell("cd src && zip -q ../area/file.zip file_id.diz program.exe");
  TicPtr tic = Process("FILE.ZIP");
  const std::string stored = area_ + "/file.zip";
  // add.txt stands last because ADD appends it to the two files the archive was made with.
  EXPECT_EQ(Shell("unzip -Z1 " + ShellQuoted(stored)), "file_id.diz\nprogram.exe\nadd.txt\n");
  EXPECT_EQ(Shell("unzip -z -qq " + ShellQuoted(stored)), "Comment of the sample node\n");
  EXPECT_EQ(LongDescription(*tic),
            (std::vector<std::string>{"Tessera test archive", "version 1.0"}));
  EXPECT_EQ(TextOf(tic->description), "From the TIC");
  ExpectRefreshed(*tic, stored);
  // The extracted lines win over "From the TIC": the first follows the file name, the second is
  // indented by start_files_bbs.
  EXPECT_EQ(TempDir::Read(area_ + "/FILES.BBS"),
            "FILE.ZIP Tessera test archive\r\n" + std::string(14, ' ') + "version 1.0\r\n");
  EXPECT_EQ(Marked('*'),
            (std::vector<std::string>{"*Archive Type: ZIP", "*Add file(s) to archive",
                                      "*Add comment to archive", "*Get force description",
                                      "*Put description in local files"}));
  // The one entry left is the .keep file from the constructor, so the archiver runs have cleared
  // up their own files in the work folder.
  EXPECT_EQ(testing::EntryCount(work_), 1);
}

TEST_F(ProcessStoredFileTest, ArjAnd7zArchivesAreRecognisedAndChanged) {
  Shell("cd src && arj a -y ../area/file.arj file_id.diz program.exe");
  Shell("cd src && 7z a -y -bd ../area/file.7z file_id.diz program.exe");
  TicPtr arj = Process("FILE.ARJ");
  EXPECT_EQ(LongDescription(*arj),
            (std::vector<std::string>{"Tessera test archive", "version 1.0"}));
  const std::string arj_listing = Shell("arj l " + ShellQuoted(area_ + "/file.arj"));
  EXPECT_NE(arj_listing.find("add.txt"), std::string::npos) << arj_listing;
  EXPECT_NE(arj_listing.find("Comment of the sample node"), std::string::npos) << arj_listing;
  ExpectRefreshed(*arj, area_ + "/file.arj");

  TicPtr seven = Process("FILE.7Z");
  EXPECT_EQ(LongDescription(*seven),
            (std::vector<std::string>{"Tessera test archive", "version 1.0"}));
  EXPECT_NE(Shell("7z l " + ShellQuoted(area_ + "/file.7z")).find("add.txt"), std::string::npos);
  ExpectRefreshed(*seven, area_ + "/file.7z");
  EXPECT_TRUE(log_.Has("*Archive Type: ARJ"));
  EXPECT_TRUE(log_.Has("*Archive Type: 7Z"));
  // 7z has no comment command: "Add comment to archive" comes once, for the ARJ.
  EXPECT_EQ(std::count(log_.lines().begin(), log_.lines().end(), "*Add comment to archive"), 1);
}

TEST_F(ProcessStoredFileTest, AnLhaArchiveGivesItsDescriptionAndIsNotChanged) {
  const std::string archive =
      testing::LhaArchive({{"FILE_ID.DIZ", kDiz}, {"README.TXT", "hi\r\n"}});
  const std::string stored = dir_.Write("area/FILE.LZH", archive);
  TicPtr tic = Process("FILE.LZH");
  EXPECT_EQ(LongDescription(*tic),
            (std::vector<std::string>{"Tessera test archive", "version 1.0"}));
  // Byte for byte the same although ADD_FILE is set: the LHA type has no ADD command, while its
  // EXTRACT command still delivers the description.
  EXPECT_EQ(TempDir::Read(stored), archive);
  EXPECT_FALSE(log_.Has("*Add file(s) to archive"));
  EXPECT_TRUE(log_.Has("*Archive Type: LHA"));
}

TEST_F(ProcessStoredFileTest, AnUnknownArchiveRunsNothingAndKeepsItsCrc) {
  const std::string stored = dir_.Write("area/NOTES.TXT", "not an archive");
  // The record starts with the true CRC. It is computed again because ADD_FILE is set, and
  // unchanged bytes have to give the same eight digits.
  TicPtr tic = MakeTic("NOTES.TXT", "AREA", support::Hex8(support::FileCrc32(stored)));
  ProcessStoredFile(setup_, snapshot_, tic.get(), &work);
  EXPECT_EQ(CrcText(*tic), support::Hex8(support::FileCrc32(stored)));
  EXPECT_TRUE(log_.Has("*Archive Type: ERROR.UNKNOWN ARCHIVE"));
  EXPECT_TRUE(Marked('D').empty()) << log_.All();  // no "Call:" line
  EXPECT_EQ(TempDir::Read(stored), "not an archive");
}

TEST_F(ProcessStoredFileTest, ADamagedZipIsLeftAsItWas) {
  // Only the ZIP signature at the start is valid, which is enough for the type to be detected and
  // for the archiver commands to be tried and fail.
  const std::string damaged = std::string("PK\x03\x04") + "damaged beyond repair";
  const std::string stored = dir_.Write("area/BROKEN.ZIP", damaged);
  TicPtr tic = Process("BROKEN.ZIP");
  EXPECT_EQ(TempDir::Read(stored), damaged);
  EXPECT_TRUE(log_.Has("!Archiver failed, " + area_ + "/BROKEN.ZIP left as it was")) << log_.All();
  EXPECT_TRUE(LongDescription(*tic).empty());
  ExpectRefreshed(*tic, stored);
  // No description lines could be extracted, so the entry falls back to the description from the
  // TIC.
  EXPECT_EQ(TempDir::Read(area_ + "/FILES.BBS"), "BROKEN.ZIP From the TIC\r\n");
}

TEST_F(ProcessStoredFileTest, EveryArchiverStepIsTold) {
  struct Steps : ArchiverSteps {
    void Started() override { ++started; }
    void Ended() override { ++ended; }
    int started = 0, ended = 0;
  } steps;
  // The pointer refers to a local object, so nothing may be processed with work once this test
  // body has ended.
  work.archiver.steps = &steps;
  Shell("cd src && zip -q ../area/file.zip file_id.diz");
  Process("FILE.ZIP");
  // ADD counts once because the fixture has a single ADD_FILE entry; a second entry would make
  // this 5.
  EXPECT_EQ(steps.started, 4);  // detection, ADD, COMMENT_ADD, EXTRACT
  EXPECT_EQ(steps.ended, 4);
}

}  // namespace
}  // namespace tessera::toss
