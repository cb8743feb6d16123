// hatch_e2e_test.cc -- hatch on a real node: the TIC, the inbound copy and HATCH.DAT it
// leaves, the toss that distributes the file, every way hatch ends with its exit code, and
// a hatch killed halfway that leaves the toss nothing to refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/toss_node.h"

namespace tessera::tests {
namespace {

using Lines = std::vector<std::string>;

// 28 bytes with the CR LF; the Size and Crc lines of the TIC are worked out from exactly these
// bytes.
const std::string kContents = "Monthly report of the node\r\n";

int ShellIn(const TestNode& node, const std::string& command);

// An empty `part` is found in every text, so a check with one would pass without testing anything.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Makes one shell word of the text. Inside single quotes the shell leaves everything but the quote
// itself alone, so a quote closes the word, is added escaped and opens it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The && ties only the first command of a list to the cd. A command that contains ; or & has to
// come in parentheses, or its later parts would run whether or not the cd worked, and possibly in
// another folder.
int ShellIn(const TestNode& node, const std::string& command) {
  return platform::RunCommand("cd " + Quoted(node.home()) + " && " + command);
}

// The node of the toss tests (FIDO.FILES linked to 2:5020/58, its root link, 1 and 59)
// with a work directory, no archivers and src/report.txt to hatch; `extra` configuration
// lines follow.
void PrepareNode(TossNode& toss, const Lines& extra = {}) {
  Lines config = {"TEMP " + toss.node().Path("temp"), "DUPECHECK NAME CRC"};
  // The extra lines go last, so an area opened there, such as FECHOAREA LOCAL with its PATH, is
  // not followed by the common settings.
  config.insert(config.end(), extra.begin(), extra.end());
  toss.Config(config);
  toss.node().WriteFile("COMPRESS.CFG", "");
  toss.node().WriteFile("src/report.txt", kContents);
}

// The names of the TICs in the node's inbound.
Lines TicsOf(const TossNode& toss) {
  Lines tics;
  for (const std::string& name : toss.Names("inbound")) {
    // The comparison is case-sensitive: a name ending in .tic would not be counted.
    if (name.ends_with(".TIC")) tics.push_back(name);
  }
  return tics;
}

// Holds the node that a test hatches on and tosses from. googletest builds a new fixture for each
// test, so files left in the inbound or a HATCH.DAT do not reach the next one. Within a test they
// do stay, and several tests use that to run hatch twice or to toss what was hatched.
class HatchE2eTest : public testing::Test {
 protected:
  HatchE2eTest() { PrepareNode(toss_); }
  TestNode& node() { return toss_.node(); }
  RunResult Hatch(const Lines& arguments) { return node().RunHatch(arguments); }
  Lines Names(const std::string& relative) const { return toss_.Names(relative); }
  Lines Tics() const { return TicsOf(toss_); }
  // The lines of the one TIC in the inbound.
  Lines TicLines() {
    // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded and
    // the function goes on: no TIC gives an empty list, several give the lines of the first.
    const Lines tics = Tics();
    EXPECT_EQ(tics.size(), 1u) << testing::PrintToString(Names("inbound"));
    return tics.empty() ? Lines{} : TossNode::Lines(node().ReadFile("inbound/" + tics[0]));
  }
  // Runs `command` in the node folder and returns its exit status.
  int Shell(const std::string& command) { return ShellIn(node(), command); }

  TossNode toss_;
};

TEST_F(HatchE2eTest, AFileIsHatchedAndTheNextTossSendsItToEveryLink) {
  // A switch and its value travel as one argument, "-F path". The area is given in lower case here
  // and still has to be found as FIDO.FILES.
  const RunResult result =
      Hatch({"-F " + node().Path("src/report.txt"), "-A fido.files", "-D Monthly report"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_TRUE(Contains(result.console, "Simple hatch utility for Tessera/W32 v1.00 alpha 14\n"));
  EXPECT_TRUE(Contains(result.console, "Hatching: " + node().Path("src/REPORT.TXT")));
  EXPECT_TRUE(Contains(result.console, "[ OK ]\n"));
  EXPECT_TRUE(Contains(result.console,
                       "\nNow you must run main program with key TOSS for complete hatch "
                       "operation\nEnjoy!\n"))
      << result.console;

  const std::string crc = TossNode::Crc(kContents);
  // The whole TIC in its order. Other tests pick lines out of it by index: 5 is File, 7 is Desc,
  // and a TIC without a long description has 11 lines.
  const Lines expected = {"Area FIDO.FILES",
                          "Areadesc Fido files",
                          "Origin 2:5020/999.0",
                          "From 2:5020/999.0",
                          "Destination 2:5020/999.0, SysOp",
                          "File REPORT.TXT",
                          "Size " + std::to_string(kContents.size()),
                          "Desc Monthly report",
                          "Crc " + crc,
                          "Created by Tessera/W32 v1.00 alpha 14",
                          "Seenby 2:5020/999"};
  EXPECT_EQ(TicLines(), expected);
  const Lines tics = Tics();
  ASSERT_EQ(tics.size(), 1u);
  // The list is compared whole, so a temporary file left behind in the inbound would fail here.
  EXPECT_EQ(Names("inbound"), (Lines{tics[0], "REPORT.TXT"}));
  EXPECT_EQ(node().ReadFile("inbound/REPORT.TXT"), kContents);
  EXPECT_EQ(node().ReadFile("src/report.txt"), kContents);  // copied, not moved
  const std::string hatch_dat = node().ReadFile("HATCH.DAT");
  // regex_match has to cover the entire content, so this also proves that HATCH.DAT holds exactly
  // one line, ended by CR LF, and that it names the same TIC and CRC as the inbound.
  EXPECT_TRUE(std::regex_match(
      hatch_dat, std::regex("[0-9]+ FIDO\\.FILES REPORT\\.TXT " + crc + " " + tics[0] + "\r\n")))
      << hatch_dat;

  // The index of the line found last is where the next search starts, so the loop checks the order
  // of the log lines as well as their presence.
  int at = 0;
  for (const std::string& line :
       {std::string("+ STAMP Simple hatch utility started ..."),
        std::string("D STAMP  Ctrl-Break disabled."),
        "I STAMP  Hatching: " + node().Path("src/REPORT.TXT"), "* STAMP  Creating " + tics[0],
        std::string("* STAMP  Copying files to inbound ..."),
        std::string("D STAMP  Ctrl-Break restored."),
        std::string("+ STAMP Simple hatch utility stopped.")}) {
    at = FindLine(result.log, line, at);
    EXPECT_NE(at, -1) << line << "\n" << testing::PrintToString(result.log);
  }
  EXPECT_TRUE(LinesWith(result.log, "! STAMP").empty()) << testing::PrintToString(result.log);
  // hatch keeps a log of its own; this must be checked before the toss below, which runs tessera.
  EXPECT_FALSE(node().Exists("log/tessera.log"));

  // Works on what hatch has just left: the TIC, the copy and the HATCH.DAT line.
  const RunResult toss = toss_.Toss();
  ASSERT_EQ(toss.exit_code, 0) << toss.console;
  EXPECT_EQ(TossNode::ReadPath(node().Path("files/fido/REPORT.TXT")), kContents);
  for (int link : {58, 1, 59}) {
    const Lines flow = toss_.FlowLines(link);
    ASSERT_EQ(flow.size(), 2u) << link;
    EXPECT_TRUE(flow[0].ends_with("/REPORT.TXT")) << flow[0];
  }
  // The toss uses up HATCH.DAT and everything in the inbound, so a second toss would not find the
  // hatch again.
  EXPECT_FALSE(node().Exists("HATCH.DAT"));
  EXPECT_EQ(Names("inbound"), Lines{});
  EXPECT_TRUE(LinesWith(toss.log, "! STAMP").empty()) << testing::PrintToString(toss.log);
}

// Every way hatch ends after its start-up, with its messages, its exit code and whether
// the orderly end (afterwork, the log's stop lines) follows.
TEST(HatchEndingsE2eTest, EveryEndingWithItsMessageAndExitCode) {
  // One row for each ending. `make` puts an obstacle into the node before hatch starts, and
  // `orderly` is checked in both directions: the closing steps must be there when true and absent
  // when false.
  struct Ending {
    const char* what;
    Lines arguments;
    Lines config;      // extra configuration lines
    const char* make;  // shell command run in the node folder first; "" for none
    int exit_code;
    std::string console;  // a text the console holds
    std::string logged;   // a log line (mark and text) the log holds; "" for none
    bool orderly;
  };
  // The exit codes fall into groups: 2 for a missing mask or area, 3 for an area or root link that
  // cannot be found, 4 for a mask without files, 1 for a TIC, copy or HATCH.DAT that cannot be
  // written. Only code 4 skips the orderly end.
  const std::vector<Ending> endings = {
      {"hatched", {"-F src/report.txt", "-A FIDO.FILES"}, {}, "", 0, "[ OK ]", "", true},
      {"no file mask",
       {"-A FIDO.FILES"},
       {},
       "",
       2,
       "Unable find files for hatch!\n",
       "! STAMP  Unable find files for hatch!",
       true},
      {"no area",
       {"-F src/report.txt"},
       {},
       "",
       2,
       "Unable find area for hatch!\n",
       "! STAMP  Unable find area for hatch!",
       true},
      {"unknown fileecho",
       {"-F src/report.txt", "-A no.such"},
       {},
       "",
       3,
       "Unable find fileecho no.such\n",
       "! STAMP  Unable find fileecho no.such",
       true},
      {"root link unknown",
       {"-F src/report.txt", "-A LOCAL"},
       {"FECHOAREA LOCAL", "PATH files/local"},
       "",
       3,
       "Unable find in LOCAL root link (uplink)\n",
       "! STAMP  Unable find in LOCAL root link (uplink)",
       true},
      {"no file matches",
       {"-F src/*.zip", "-A FIDO.FILES"},
       {},
       "",
       4,
       "File(s) src/*.zip not found!\n",
       "! STAMP  File(s) src/*.zip not found!",
       false},
      {"the TIC cannot be created",
       {"-F src/report.txt", "-A FIDO.FILES"},
       {},
       "rmdir inbound && ln -s /proc inbound",
       1,
       "INBOUND/QZ",  // then the TIC's name and " file for hatch!"
       "! STAMP  Unable create ",
       true},
      {"the copy fails",
       {"-F src/report.txt", "-A FIDO.FILES"},
       {},
       "mkdir inbound/REPORT.TXT",
       1,
       "[ FAILED ]",
       "",
       true},
      {"HATCH.DAT cannot be written",
       {"-F src/report.txt", "-A FIDO.FILES"},
       {},
       "mkdir HATCH.DAT",
       1,
       "[ FAILED ]",
       "! STAMP  Unable creating HATCH.DAT. File REPORT.TXT not hatched!",
       true},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    // A new node for each row, since the obstacle of one row would spoil the next.
    TossNode toss;
    PrepareNode(toss, ending.config);
    // Brings the hatch plugin folder into being before the plugin is put there.
    toss.node().WriteFile("plugins/win32/hatch/.keep", "");
    toss.node().AddPlugin("RECORDA.DLL", "hatch/RECORDA.DLL");
    // The obstacles are directories in the place of files and a link to /proc, not permission
    // bits, so they also work when the tests run as root.
    if (*ending.make != '\0') {
      ASSERT_EQ(ShellIn(toss.node(), ending.make), 0);
    }
    const RunResult result = toss.node().RunHatch(ending.arguments);
    EXPECT_EQ(result.exit_code, ending.exit_code) << result.console;
    EXPECT_TRUE(Contains(result.console, ending.console)) << result.console;
    if (!ending.logged.empty()) {
      EXPECT_NE(FindLine(result.log, ending.logged), -1) << testing::PrintToString(result.log);
    }
    // Expected in every row, which shows that all these endings come after the plugins have
    // started.
    EXPECT_NE(FindLine(result.log, "RecordA beforework"), -1);
    EXPECT_EQ(FindLine(result.log, "RecordA afterwork") != -1, ending.orderly);
    EXPECT_EQ(FindLine(result.log, "Simple hatch utility stopped.") != -1, ending.orderly);
    // The hint to run TOSS belongs to the orderly end, not to success: it is printed after a
    // failed hatch too, for example with exit code 2.
    EXPECT_EQ(Contains(result.console, "Now you must run main program with key TOSS"),
              ending.orderly);
    if (ending.exit_code != 0) {
      // Nothing is left for a toss: no TIC, no file of a failed hatch.
      EXPECT_EQ(TicsOf(toss), Lines{});
      // Asks for a regular file, not for mere existence, because in the row where the copy fails
      // inbound/REPORT.TXT is a directory that the row made itself.
      EXPECT_FALSE(std::filesystem::is_regular_file(toss.node().Path("inbound/REPORT.TXT")));
    }
  }
}

TEST_F(HatchE2eTest, MoveDeletesTheSourceOnlyOnceTheHatchDatLineIsWritten) {
  node().WriteFile("src/second.txt", "second");
  // A directory of that name keeps HATCH.DAT from being written, the last step before the source
  // may go.
  ASSERT_EQ(Shell("mkdir HATCH.DAT"), 0);
  RunResult result = Hatch({"-F " + node().Path("src/report.txt"), "-A FIDO.FILES", "-MOVE"});
  EXPECT_EQ(result.exit_code, 1) << result.console;
  EXPECT_EQ(node().ReadFile("src/report.txt"), kContents);
  // The copy and the TIC have been taken back, so the source checked above is the one remaining
  // copy of the file.
  EXPECT_EQ(Names("inbound"), Lines{});

  ASSERT_EQ(Shell("rmdir HATCH.DAT"), 0);
  // The switch works in lower case as well, and the mask now takes both files in src.
  result = Hatch({"-F " + node().Path("src/*.txt"), "-A FIDO.FILES", "-move"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(Names("src"), Lines{});
  EXPECT_EQ(node().ReadFile("inbound/REPORT.TXT"), kContents);
  EXPECT_EQ(node().ReadFile("inbound/SECOND.TXT"), "second");
  EXPECT_EQ(Tics().size(), 2u);
  // One line for each hatched file, matching the two TICs.
  EXPECT_EQ(TossNode::Lines(node().ReadFile("HATCH.DAT")).size(), 2u);
}

// Here source and target are the same file. If hatch did not notice, -MOVE would delete the one
// copy that the toss needs, so it has to recognise the inbound by the folder meant and not by its
// spelling.
TEST_F(HatchE2eTest, AFileInTheInboundIsNotCopiedAndNotDeletedByMove) {
  node().WriteFile("inbound/local.txt", "already here");
  // The inbound spelled otherwise than TESSERA.CFG spells it.
  const RunResult result = Hatch({"-F ./INBOUND/../inbound/local.txt", "-A FIDO.FILES", "-MOVE"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(FindLine(result.log, "Copying files to inbound"), -1);
  // The file keeps its lower-case name on disk while the TIC and HATCH.DAT say LOCAL.TXT; the toss
  // below has to bring the two together.
  EXPECT_EQ(node().ReadFile("inbound/local.txt"), "already here");
  EXPECT_EQ(TicLines()[5], "File LOCAL.TXT");
  EXPECT_TRUE(Contains(node().ReadFile("HATCH.DAT"), " FIDO.FILES LOCAL.TXT "));
  const RunResult toss = toss_.Toss();
  EXPECT_EQ(TossNode::ReadPath(node().Path("files/fido/LOCAL.TXT")), "already here");
  EXPECT_EQ(Names("bad"), Lines{});
}

TEST_F(HatchE2eTest, MasksRelativeToTheCurrentDirectoryInAnyCase) {
  node().WriteFile("src/b.txt", "b");
  node().WriteFile("src/.hidden.txt", "hidden");
  node().WriteFile("top.txt", "top");
  RunResult result = Hatch({"-f src/*.TXT", "-a Fido.Files"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  // Two files and their two TICs: report.txt and b.txt match *.TXT despite the case, .hidden.txt
  // does not.
  EXPECT_EQ(Names("inbound").size(), 4u) << testing::PrintToString(Names("inbound"));
  // The directory is shown as it was typed; just the file name is put in upper case.
  EXPECT_TRUE(Contains(result.console, "Hatching: src/REPORT.TXT"));
  EXPECT_TRUE(Contains(result.console, "Hatching: src/B.TXT"));
  // Without a directory the mask is the current directory's (the node folder here).
  result = Hatch({"-F top.txt", "-A FIDO.FILES"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(node().ReadFile("inbound/TOP.TXT"), "top");
  EXPECT_TRUE(Contains(result.console, "Hatching: " + node().home() + "/TOP.TXT"));
}

TEST_F(HatchE2eTest, TheDescriptionDefaultedAndItsControlCharactersBlanked) {
  // The switch is given with nothing after it, which counts as no description.
  RunResult result = Hatch({"-F src/report.txt", "-A FIDO.FILES", "-D "});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(TicLines()[7], "Desc Description added by Tessera");
  // Empties the inbound, because TicLines expects a single TIC and the first hatch has left one.
  std::filesystem::remove_all(node().Path("inbound"));
  std::filesystem::create_directories(node().Path("inbound"));
  result = Hatch({"-F src/report.txt", "-A FIDO.FILES", "-D New\r\nArea FAKE\tend"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  const Lines lines = TicLines();
  // Each control character becomes one blank: CR and LF give the two after New, the tab the one
  // before end. With the line break kept, "Area FAKE" would have become a line of its own in the
  // TIC.
  EXPECT_EQ(lines[7], "Desc New  Area FAKE end");
  EXPECT_EQ(lines.size(), 11u);
}

TEST_F(HatchE2eTest, ForceDescTakesTheLongDescriptionOutOfTheArchive) {
  // PrepareNode has written an empty COMPRESS.CFG, so the copy must be allowed to overwrite;
  // without archivers the description could not be taken out.
  std::filesystem::copy_file(std::string(TESSERA_SOURCE_DIR) + "/examples/node/COMPRESS.CFG",
                             node().Path("COMPRESS.CFG"),
                             std::filesystem::copy_options::overwrite_existing);
  toss_.Config({"TEMP " + node().Path("temp"), "FILEDESC DESC.SDI FILE_ID.DIZ"});
  node().WriteFile("src/file_id.diz", "Tessera sample archive\r\nversion 1.0\r\n");
  node().WriteFile("src/program.exe", "a program");
  // zip runs inside src so that the names are stored without a folder. They are stored in lower
  // case and must still match FILE_ID.DIZ.
  ASSERT_EQ(Shell("cd src && zip -q ../tools.zip file_id.diz program.exe"), 0);
  const RunResult result = Hatch({"-F tools.zip", "-A FIDO.FILES", "-FORCEDESC"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  const Lines lines = TicLines();
  ASSERT_GE(lines.size(), 10u);
  // The long description is added beside the short one, which keeps its default as no -D was
  // given.
  EXPECT_EQ(lines[7], "Desc Description added by Tessera");
  EXPECT_EQ(lines[8], "LDesc Tessera sample archive");
  EXPECT_EQ(lines[9], "LDesc version 1.0");
  int at = 0;
  // FILEDESC names are tried in turn: DESC.SDI is not in the archive, so FILE_ID.DIZ follows. Both
  // come before the TIC is created, since their text goes into it.
  for (const char* line : {"* STAMP  Get filedesc:", "  STAMP  DESC.SDI from TOOLS.ZIP",
                           "  STAMP  FILE_ID.DIZ from TOOLS.ZIP", "* STAMP  Creating QZ"}) {
    at = FindLine(result.log, line, at);
    EXPECT_NE(at, -1) << line << "\n" << testing::PrintToString(result.log);
  }
}

TEST_F(HatchE2eTest, UsageWithoutArgumentsTheHatchPluginsGetTheirHooks) {
  std::filesystem::create_directories(node().Path("plugins/win32/hatch"));
  node().AddPlugin("RECORDA.DLL", "hatch/RECORDA.DLL");
  node().AddPlugin("RECORDB.DLL");  // tessera's folder: not hatch's
  // The node folder is passed in the environment, which leaves the command line empty; that is
  // what brings up the usage text.
  const RunResult result = node().RunHatch({}, "", TestNode::HomeFrom::kEnvironment);
  EXPECT_EQ(result.exit_code, 2) << result.console;
  EXPECT_TRUE(Contains(result.console,
                       "Loading index config file ...\n"
                       "Loading Plugins: "))
      << result.console;
  EXPECT_TRUE(Contains(result.console,
                       "\nHow to use my program: \n\n"
                       "  hatch <\"-F ..\"> <\"-A ..\"> [<\"-D ..\">]  [<optional switch>]\n\n"
                       "List of command: \n\n"
                       "    \"-F <file(s)>\"     - Name of file(s) for hatch.\n"
                       "    \"-A <area>\"        - Fechoarea for hatching \"-F <file(s)>\" "
                       "file(s).\n"
                       "    \"-D <description>\" - Short description for file(s).\n\n"
                       "List of optional switch: \n\n"
                       "    -FORCEDESC         - Force get description from file(s).\n"
                       "    -MOVE              - Move file(s) to inbound. Original's file(s) "
                       "deleted!\n"))
      << result.console;
  EXPECT_NE(FindLine(result.log, "RecordA beforework"), -1);
  EXPECT_NE(FindLine(result.log, "RecordA afterwork"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordB"), -1);
}

TEST_F(HatchE2eTest, HatchAndTesseraNeverRunTogether) {
  // flock holds the node's lock file while hatch runs, as a running tessera would, and hatch
  // answers with tessera's own message and exit code.
  const RunResult result = node().RunHatch({"-F src/report.txt", "-A FIDO.FILES"},
                                           "flock -n " + Quoted(node().LockFile()));
  EXPECT_EQ(result.exit_code, 254);
  EXPECT_TRUE(Contains(result.console, "Program running in other task. Force exit!"));
  EXPECT_EQ(Names("inbound"), Lines{});
}

// hatch is stopped for good while it copies the file into the inbound (a FIFO whose second
// reading never gets a writer): its TIC never got its name, so the toss finds nothing to
// refuse, and the sysop's next hatch starts afresh.
TEST_F(HatchE2eTest, AHatchKilledHalfwayLeavesTheTossNoTicToRefuse) {
  // Opening a FIFO for reading waits until somebody opens it for writing, which holds hatch at a
  // known point without any timing inside hatch itself.
  ASSERT_EQ(Shell("mkfifo src/pipe.txt"), 0);
  // hatch is started by the script and not through RunHatch, because the script needs its process
  // id to kill it. TESSERA_BIN_DIR has to be set for this.
  const std::string hatch = Quoted(std::string(std::getenv("TESSERA_BIN_DIR")) + "/hatch");
  // The first reading (the CRC for the TIC) gets the file's bytes; the copy waits.
  const std::string script =
      "TESSERA_LOCK=" + Quoted(node().LockFile()) + " " + hatch + " " +
      Quoted("-CONFIG " + node().home()) +
      " '-F src/pipe.txt' '-A FIDO.FILES' >hatch.out 2>&1 </dev/null & pid=$!; "
      "printf data >src/pipe.txt; "
      "for i in $(seq 200); do grep -q 'Copying files to inbound' log/HATCH.LOG && break; "
      "sleep 0.05; done; sleep 0.2; kill -9 $pid; wait $pid; rm src/pipe.txt";
  // The parentheses keep the background job and the later commands together in the node folder.
  // The script polls the log for at most 200 x 0.05 s = 10 s, then waits 0.2 s more so that the
  // copy has begun. kill -9 leaves hatch no chance to clean up, and the wait makes sure it is gone
  // before the toss. The status is that of the final rm.
  EXPECT_EQ(Shell("(" + script + ")"), 0);
  EXPECT_EQ(Tics(), Lines{}) << testing::PrintToString(Names("inbound"));
  // Shows that hatch had got as far as its TIC, so the empty list above does not come from a hatch
  // that stopped early.
  EXPECT_TRUE(Contains(node().ReadFile("log/HATCH.LOG"), "Creating QZ"));
  const RunResult toss = toss_.Toss();
  ASSERT_EQ(toss.exit_code, 0) << toss.console;
  EXPECT_EQ(Names("bad"), Lines{});
  EXPECT_TRUE(LinesWith(toss.log, "! STAMP").empty()) << testing::PrintToString(toss.log);

  // The same name and bytes again, now as a regular file that can be read twice.
  node().WriteFile("src/pipe.txt", "data");
  const RunResult again = Hatch({"-F src/pipe.txt", "-A FIDO.FILES"});
  EXPECT_EQ(again.exit_code, 0) << again.console;
  // Exactly one TIC: the new one, with nothing from the killed run beside it.
  EXPECT_EQ(Tics().size(), 1u);
}

}  // namespace
}  // namespace tessera::tests
