// exit_codes_e2e_test.cc -- every way tessera stops, with its message and exit code.
#include <gtest/gtest.h>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

// Puts a fresh TestNode into one particular state, runs tessera on it and checks the exit code
// together with what reached the console and the log. A test arranges configuration, plugins and
// core library first, because Run works on the node as it stands. Contains searches the console
// text, and FindLine is compared with -1 for log lines that must or must not be there. The absent
// lines matter as much as the present ones: they fix how far a run gets before it stops.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ExitCodesTest, AnotherInstanceHoldingTheLockGives254) {
  TestNode node;
  node.WriteConfig();
  // flock takes the lock and then runs tessera as its child, so the lock is held for the whole
  // run. If flock itself failed to get it, the exit code would be 1, not 254.
  const RunResult result = node.Run({}, "flock -n " + node.LockFile());
  EXPECT_EQ(result.exit_code, 254);
  EXPECT_TRUE(Contains(result.console, "Program running in other task. Force exit!"))
      << result.console;
  // The lock is tried before anything is logged.
  EXPECT_TRUE(result.log.empty());
}

TEST(ExitCodesTest, ALockFileThatCannotBeOpenedGives254WithItsNameAndReason) {
  TestNode node;
  node.WriteConfig();
  // The folder does not exist, so the open fails even for a program that would create the file.
  const std::string lock = node.Path("no-such-folder/tessera.lock");
  const RunResult result = node.Run({}, "TESSERA_LOCK=" + lock);
  EXPECT_EQ(result.exit_code, 254);
  EXPECT_TRUE(Contains(result.console, "Error! Unable open lock file " + lock +
                                           " (No such file or directory). Force exit!"))
      << result.console;
  // A held lock gives 254 as well; the message is what tells the two cases apart.
  EXPECT_FALSE(Contains(result.console, "other task")) << result.console;
}

TEST(ExitCodesTest, MissingCoreGives252) {
  TestNode node;
  node.WriteConfig();
  node.RemoveCore();
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 252);
  EXPECT_TRUE(Contains(result.console, "CORE.DLL missed or corrupt! Program halt."));
}

TEST(ExitCodesTest, CoreOfAWrongVersionGives249) {
  TestNode node;
  node.WriteConfig();
  node.ReplaceCore("BADCORE.DLL");
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 249);
  EXPECT_TRUE(Contains(result.console, "FATAL! Version of library CORE.DLL bad! Update please."));
}

TEST(ExitCodesTest, CoreWithoutItsEntryPointsGives249Silently) {
  TestNode node;
  node.WriteConfig();
  node.ReplaceCore("BARECORE.DLL");
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 249);
  // A wrong version gives 249 too, so the missing FATAL! text is what separates this case from
  // that one.
  EXPECT_FALSE(Contains(result.console, "Loading index config file"));
  EXPECT_FALSE(Contains(result.console, "FATAL!"));
}

TEST(ExitCodesTest, NoMainAddressGives250FromCore) {
  TestNode node;
  node.WriteConfig();
  std::string config = node.ReadFile("TESSERA.CFG");
  // Drops the first line, which has to be the one with the main address: "A\nB\n" becomes "B\n".
  node.WriteFile("TESSERA.CFG", config.substr(config.find('\n') + 1));
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 250);
  EXPECT_NE(FindLine(result.log, "Unable get main address! Program stoped!"), -1);
}

// CORE.DLL needs the language file for a partial address it cannot expand; its message
// comes through the service entry.
TEST(ExitCodesTest, AMissingLanguageFileGives254FromCore) {
  TestNode node;
  node.WriteConfig({"NODE 2:5020/1", "FECHOAREA AREA", "PATH " + node.Path("area"), "LINKS 1"});
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 254);
  EXPECT_TRUE(Contains(result.console,
                       "Error! Unable access to language file: " + node.Path("TESSERA.LNG")))
      << result.console;
}

TEST(ExitCodesTest, UnknownMailerModeGives249BeforeAnyHook) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.WriteConfig({"MAILER_MODE NoSuch"});
  const RunResult result = node.Run({"TOSS"});
  EXPECT_EQ(result.exit_code, 249);
  // The mode is written NoSuch in the configuration and reported in lower case.
  EXPECT_NE(FindLine(result.log, "! STAMP  Unknown mailer mode: nosuch"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordA beforework"), -1);
}

TEST(ExitCodesTest, OutboundPluginWithoutQueueFunctionGives249) {
  TestNode node;
  node.AddPlugin("HALFMAIL.DLL");
  node.WriteConfig({"MAILER_MODE half"});
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 249);
  EXPECT_NE(FindLine(result.log, "! STAMP  Invalid outbound dll: half"), -1);
}

TEST(ExitCodesTest, ScanWithoutMessageBaseGives249AtOnce) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.WriteConfig();
  const RunResult result = node.Run({"SCAN", "TOSS"});
  EXPECT_EQ(result.exit_code, 249);
  EXPECT_NE(FindLine(result.log, "! STAMP  VELLUMD.DLL: Incorrect version, corrupt or missed!"),
            -1);
  // The hook before the scan did run. The absent lines below show that the stop skips the rest of
  // the scan, the TOSS that follows it and the orderly end.
  EXPECT_NE(FindLine(result.log, "RecordA beforescan"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordA afterscan"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordA beforetoss"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordA afterwork"), -1);
  EXPECT_EQ(FindLine(result.log, "Log plugin stopped."), -1);
}

TEST(ExitCodesTest, AnnounceWithoutMessageBaseGives249) {
  TestNode node;
  node.WriteConfig();
  const RunResult result = node.Run({"ANNOUNCE"});
  EXPECT_EQ(result.exit_code, 249);
  EXPECT_NE(FindLine(result.log, "VELLUMD.DLL: Incorrect version, corrupt or missed!"), -1);
}

TEST(ExitCodesTest, FullWorkDriveGives251AfterBeforework) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  // 2147483647 is 2^31 - 1; the test relies on the work drive having less free space than this
  // limit.
  node.WriteConfig({"MAXFREEWORK 2147483647"});
  const RunResult result = node.Run({"TOSS"});
  EXPECT_EQ(result.exit_code, 251);
  EXPECT_TRUE(Contains(result.console, "Error! Too small free space for work!"));
  // The amount in the message depends on the machine, so the text before it and the unit are
  // looked for separately.
  EXPECT_NE(FindLine(result.log, "! STAMP  Error! Too small free space for work: "), -1);
  EXPECT_NE(FindLine(result.log, " Kb"), -1);
  EXPECT_NE(FindLine(result.log, "RecordA beforework"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordA beforetoss"), -1);
  EXPECT_EQ(FindLine(result.log, "RecordA afterwork"), -1);
}

TEST(ExitCodesTest, FullOutboundDriveSwitchesToReceiveOnlyAndEndsWith0) {
  TestNode node;
  node.AddPlugin("FAKEMAIL.DLL");
  node.AddPlugin("RECORDA.DLL");
  node.WriteConfig({"MAILER_MODE fake", "MAXFREEOUTBOUND 2147483647", "MAXFREEFILEECHO 2147483647",
                    "FECHOAREA PASS", "PATH " + node.Path("files/pass"), "FLAGS -0"});
  // Gives the purge an entry to work on, so that the unchanged file below means it was left alone.
  node.WriteFile("passtrou.dat", "PASS A.ZIP\r\n");
  const RunResult result = node.Run({"PURGE"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log,
                     "! STAMP  Error! Too small free space for outbound! Switched to "
                     "receive-only mode!"),
            -1);
  EXPECT_NE(FindLine(result.log,
                     "! STAMP  Error! Too small free space for added incoming files "
                     "to fileechos! Switched to send-only mode!"),
            -1);
  // Receive-only: the purge checks nothing.
  EXPECT_EQ(FindLine(result.log, "fake purge"), -1);
  EXPECT_EQ(node.ReadFile("passtrou.dat"), "PASS A.ZIP\r\n");
  // Unlike a full work drive, this is no stop: the run goes on to its normal end.
  EXPECT_NE(FindLine(result.log, "RecordA afterwork"), -1);
}

}  // namespace
}  // namespace tessera::tests
