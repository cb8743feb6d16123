// toss_archive_e2e_test.cc -- tessera TOSS with the real archivers of the sample node's
// COMPRESS.CFG: a ZIP gets ADD_FILE and a comment and its FILE_ID.DIZ becomes the long
// description in FILES.BBS and in the TICs for the links; ARJ, 7z and LHA archives are
// recognised and described; an unknown and a damaged archive are left as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/process.h"
#include "support/crc32.h"
#include "support/text.h"
#include "tests/toss_node.h"
#include "toss/archiver_test_support.h"

namespace tessera::tests {
namespace {

using Lines = std::vector<std::string>;

const std::string kDiz = "Tessera sample archive\r\nversion 1.0, 2026\r\n";

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class ArchiveE2eTest : public testing::Test {
 protected:
  ArchiveE2eTest() {
    std::filesystem::copy_file(std::string(TESSERA_SOURCE_DIR) + "/examples/node/COMPRESS.CFG",
                               node().Path("COMPRESS.CFG"));
    node().WriteFile("add.txt", "Added by the node\r\n");
    node().WriteFile("comment.txt", "Comment of the node\r\n");
    node().WriteFile("src/file_id.diz", kDiz);
    node().WriteFile("src/program.exe", "a program");
    toss_.Config({"TEMP " + node().Path("temp"), "ADD_FILE " + node().Path("add.txt"),
                  "COMMENT_ADD " + node().Path("comment.txt"), "FORCEDESC", "FILEDESC FILE_ID.DIZ",
                  "FILESBBS FILES.BBS"});
  }
  TestNode& node() { return toss_.node(); }
  // The path of `relative` as it is on disk (CORE.DLL made the fileecho folder FIDO).
  std::string Real(const std::string& relative) { return platform::Resolve(node().Path(relative)); }

  // Runs `command` in the node folder; its standard output.
  std::string Shell(const std::string& command) {
    const std::string out = node().Path("shell.out");
    EXPECT_EQ(platform::RunCommand("cd " + Quoted(node().home()) + " && " + command + " > " +
                                   Quoted(out) + " 2>&1"),
              0)
        << command;
    return node().ReadFile("shell.out");
  }
  // An archive of src/ made by `command` ("zip -q", "arj a -y", ...) as inbound/<name>, and
  // its TIC.
  void Archive(const std::string& tic, const std::string& name, const std::string& command) {
    Shell("cd src && " + command + " " + Quoted(node().Path("inbound/" + name)) +
          " file_id.diz program.exe");
    Announce(tic, name);
  }
  // The TIC of inbound/<name>, which is there already.
  void Announce(const std::string& tic, const std::string& name) {
    const std::string contents = node().ReadFile("inbound/" + name);
    toss_.Tic(tic, name, "",
              {"Size " + std::to_string(contents.size()), "Crc " + TossNode::Crc(contents)});
  }
  // The TIC queued for 2:5020/1.
  std::string TicForHub() {
    const Lines flow = toss_.FlowLines(1);
    EXPECT_EQ(flow.size() % 2, 0u);
    return flow.size() < 2 ? "" : TossNode::ReadPath(flow.back().substr(1));
  }

  TossNode toss_;
};

TEST_F(ArchiveE2eTest, AZipGetsTheFileTheCommentAndItsDescriptionGoesOut) {
  Archive("zip.tic", "file.zip", "zip -q");
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  const std::string stored = Real("files/fido/FILE.ZIP");
  EXPECT_EQ(Shell("unzip -Z1 " + Quoted(stored)), "file_id.diz\nprogram.exe\nadd.txt\n");
  EXPECT_EQ(Shell("unzip -z -qq " + Quoted(stored)), "Comment of the node\n");
  EXPECT_EQ(node().ReadFile("files/fido/FILES.BBS"),
            "FILE.ZIP Tessera sample archive\r\n" + std::string(14, ' ') + "version 1.0, 2026\r\n");
  const std::string tic = TicForHub();
  std::string contents = node().ReadFile("files/fido/FILE.ZIP");
  for (const std::string& line :
       {std::string("LDesc Tessera sample archive"), std::string("LDesc version 1.0, 2026"),
        "Size " + std::to_string(contents.size()), "Crc " + TossNode::Crc(contents)}) {
    EXPECT_NE(tic.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << tic;
  }
  for (const char* line : {"* STAMP  Archive Type: ZIP", "* STAMP  Add file(s) to archive",
                           "* STAMP  Add comment to archive", "* STAMP  Get force description",
                           "* STAMP  Put description in local files"}) {
    EXPECT_NE(FindLine(result.log, line), -1) << line;
  }
  EXPECT_EQ(toss_.Names("temp/DELME.CIX"), Lines{});  // the archivers' work is cleared away
}

TEST_F(ArchiveE2eTest, ArjSevenZipAndLhaAreRecognisedAndDescribed) {
  Archive("arj.tic", "file.arj", "arj a -y");
  Archive("sz.tic", "file.7z", "7z a -y -bd");
  node().WriteFile("inbound/file.lzh", toss::testing::LhaArchive({{"FILE_ID.DIZ", kDiz}}));
  Announce("lha.tic", "file.lzh");
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  for (const char* type : {"ARJ", "7Z", "LHA"}) {
    EXPECT_NE(FindLine(result.log, std::string("* STAMP  Archive Type: ") + type), -1) << type;
  }
  const std::string list = node().ReadFile("files/fido/FILES.BBS");
  for (const char* name : {"FILE.ARJ", "FILE.7Z", "FILE.LZH"}) {
    EXPECT_NE(list.find(std::string(name) + " Tessera sample archive\r\n"), std::string::npos)
        << name << "\n"
        << list;
  }
  EXPECT_NE(Shell("arj l " + Quoted(Real("files/fido/FILE.ARJ"))).find("add.txt"),
            std::string::npos);
  EXPECT_NE(Shell("7z l " + Quoted(Real("files/fido/FILE.7Z"))).find("add.txt"), std::string::npos);
}

TEST_F(ArchiveE2eTest, AnUnknownAndADamagedArchiveAreLeftAsTheyAre) {
  node().WriteFile("inbound/notes.txt", "plain notes\r\n");
  Announce("notes.tic", "notes.txt");
  const std::string damaged = std::string("PK\x03\x04", 4) + "damaged beyond repair";
  node().WriteFile("inbound/broken.zip", damaged);
  Announce("broken.tic", "broken.zip");
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "* STAMP  Archive Type: ERROR.UNKNOWN ARCHIVE"), -1);
  EXPECT_NE(FindLine(result.log, "! STAMP  Archiver failed, " +
                                     support::Upper(node().Path("files/fido")) +
                                     "/BROKEN.ZIP left as it was"),
            -1);
  EXPECT_EQ(node().ReadFile("files/fido/NOTES.TXT"), "plain notes\r\n");
  EXPECT_EQ(node().ReadFile("files/fido/BROKEN.ZIP"), damaged);
  // Both go on with the CRC they came with (the CRC is computed anew: COMMENT_ADD is set).
  const std::string flow = toss_.Flow(1);
  for (const std::string& contents : {std::string("plain notes\r\n"), damaged}) {
    bool found = false;
    for (const std::string& line : toss_.FlowLines(1)) {
      if (line.starts_with("^") &&
          TossNode::ReadPath(line.substr(1)).find("Crc " + TossNode::Crc(contents)) !=
              std::string::npos) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << flow;
  }
}

TEST_F(ArchiveE2eTest, ANameFullOfShellSignsReachesTheArchiverAsItIs) {
  const std::string name = "Q;$(ID)'Y\"`X`&.ZIP";
  node().WriteFile("src/x", "");
  Archive("odd.tic", "odd.zip", "zip -q");
  std::filesystem::rename(node().Path("inbound/odd.zip"), node().Path("inbound/" + name));
  std::filesystem::remove(node().Path("inbound/odd.tic"));
  Announce("odd.tic", name);
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  const std::string stored = Real("files/fido/" + name);
  EXPECT_EQ(Shell("unzip -Z1 " + Quoted(stored)), "file_id.diz\nprogram.exe\nadd.txt\n");
  EXPECT_NE(node().ReadFile("files/fido/FILES.BBS").find(name + " Tessera sample archive"),
            std::string::npos);
}

}  // namespace
}  // namespace tessera::tests
