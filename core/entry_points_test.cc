// entry_points_test.cc -- CORE.DLL through its exports: identity, readconfig, includes,
// the message sequence of parseconfig, disposal and the missing main address.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/config_reader.h"
#include "core/core_host_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tessera::core::testing {
namespace {

// A stop in the middle of parseconfig leaves the records it built, as the program's stop
// does; the leak checker cannot see the pointers inside the packed records.
void IgnoreWhatTheStopLeaves() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
}

TEST(EntryPoints, IdFillsTheLibraryInformation) {
  CoreHost host;
  ASSERT_TRUE(host.loaded());
  TsLibraryInfo info = host.Id();
  EXPECT_STREQ(info.name, "Core Plug-in v1.00.b10-14");
  EXPECT_EQ(+(info.setup_size), sizeof(TsSetup));
  EXPECT_EQ(+(info.lowest_host), 41424);
  EXPECT_EQ(+(info.highest_host), 41439);
  EXPECT_LE(+(info.lowest_host), TS_HOST_VERSION);
  EXPECT_GE(+(info.highest_host), TS_HOST_VERSION);
  EXPECT_NE(+(info.notice), nullptr);
}

TEST(EntryPoints, MissingMainFileReturnsZeroWithConsoleMessage) {
  Node node;
  CoreHost host;
  EXPECT_EQ(host.Read(node.path()), 0);
  EXPECT_EQ(host.lines(), nullptr);
  ASSERT_EQ(CoreHost::ConsoleLines().size(), 1u);
  EXPECT_EQ(CoreHost::ConsoleLines()[0],
            "CORE.DLL: Error open main config file: " + node.File("TESSERA.CFG"));
  host.Dispose();
}

TEST(EntryPoints, LinesOfIncludesAreAppendedInWalkOrder) {
  Node node;
  node.Write("TESSERA.CFG", "ADDRESS 2:5020/1000\n\nINCLUDE a.cfg\nLAST main\n");
  node.Write("A.CFG", "FROM a\ninclude b.cfg\n");
  node.Write("B.CFG", "FROM b\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  std::vector<std::string> texts;
  std::vector<std::string> files;
  for (int32_t i = 0; i < support::ListCount(host.lines()); ++i) {
    texts.push_back(Item<TsConfigLine>(host.lines(), i)->text);
    files.push_back(Item<TsConfigLine>(host.lines(), i)->file);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"ADDRESS 2:5020/1000", "INCLUDE a.cfg", "LAST main",
                                             "FROM a", "include b.cfg", "FROM b"}));
  EXPECT_EQ(files[0], node.File("TESSERA.CFG"));
  EXPECT_EQ(files[3], node.File("A.CFG"));
  EXPECT_EQ(files[5], node.File("B.CFG"));
}

TEST(EntryPoints, LongLinesAreCutTo255) {
  Node node;
  node.Write("TESSERA.CFG", "; " + std::string(300, 'x') + "\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  EXPECT_EQ(std::string(Item<TsConfigLine>(host.lines(), 0)->text).size(), 255u);
}

TEST(EntryPoints, AFileIncludedTwiceIsReadTwice) {
  Node node;
  node.Write("TESSERA.CFG", "INCLUDE x.cfg\nINCLUDE x.cfg\n");
  node.Write("X.CFG", "LINE x\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  EXPECT_EQ(support::ListCount(host.lines()), 4);
}

TEST(EntryPoints, IncludeCyclesEnd) {
  Node node;
  node.Write("TESSERA.CFG", "INCLUDE a.cfg\n");
  node.Write("A.CFG", "INCLUDE b.cfg\n");
  node.Write("B.CFG", "INCLUDE a.cfg\nINCLUDE " + node.File("TESSERA.CFG") + "\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  EXPECT_EQ(support::ListCount(host.lines()), 4);
  EXPECT_EQ(CoreHost::ConsoleLines().size(), 2u);
}

TEST(EntryPoints, MissingIncludeGivesConsoleMessageAndReadingGoesOn) {
  Node node;
  // A configured "\\" is the platform's separator.
  std::string backslashed = node.File("sub/x.cfg");
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  node.Write("TESSERA.CFG", "INCLUDE none.cfg\nINCLUDE " + backslashed + "\n");
  std::filesystem::create_directories(node.File("sub"));
  node.Write("sub/x.cfg", "X\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  EXPECT_EQ(
      CoreHost::ConsoleLines(),
      std::vector<std::string>{"CORE.DLL: Error open include file: " + node.File("NONE.CFG")});
  EXPECT_EQ(support::ListCount(host.lines()), 3);
}

// A directory is not a file that can be read: it gets the console message, and its
// time (which moves whenever a file is written in it) does not count as a configuration time.
TEST(EntryPoints, AnIncludeNamingADirectoryCannotBeOpened) {
  Node node;
  std::filesystem::create_directories(node.File("SUB"));
  node.Write("TESSERA.CFG", "INCLUDE sub\nINCLUDE\n");
  auto old_time =
      std::filesystem::last_write_time(node.File("TESSERA.CFG")) - std::chrono::hours(1);
  std::filesystem::last_write_time(node.File("TESSERA.CFG"), old_time);
  ServiceRecorder recorder;
  ConfigReadResult result = ReadConfigFiles(node.path());
  EXPECT_EQ(ServiceRecorder::Texts(TS_SERVICE_WRITE),
            (std::vector<std::string>{
                "CORE.DLL: Error open include file: " + node.File("SUB"),
                "CORE.DLL: Error open include file: " + node.path() + platform::Separator()}));
  EXPECT_EQ(result.newest_time_ns, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::file_clock::to_sys(old_time).time_since_epoch())
                                       .count());
  support::DisposeList(result.lines, DisposeConfigLine);
}

TEST(EntryPoints, ReadconfigCreatesTheLogDirectoryAndChecksLogChars) {
  Node node;
  node.Write("TESSERA.CFG", "log " + node.File("logs/a") + "/\nLOGCHARS ~!*+ID?\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  EXPECT_TRUE(platform::DirectoryExists(node.File("LOGS/A")));
  EXPECT_EQ(support::Upper(Or(host.setup().log_dir)), support::Upper(node.File("logs/a")));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.setup().log_chars + 1),
                        host.setup().log_chars[0]),
            "~!*+ID?");
  EXPECT_TRUE(CoreHost::ConsoleLines().empty());
}

TEST(EntryPoints, ReadconfigReplacesBadLogChars) {
  Node node;
  node.Write("TESSERA.CFG", "LOGCHARS !*X\n");
  CoreHost host;
  ASSERT_EQ(host.Read(node.path()), 1);
  EXPECT_EQ(CoreHost::ConsoleLines(),
            std::vector<std::string>{"CORE.DLL: LogChars not correctly defined: !*X"});
  EXPECT_EQ(+(host.setup().log_chars[0]), 1);
  EXPECT_EQ(+(host.setup().log_chars[1]), '~');
}

TEST(EntryPoints, ParseconfigLogsItsStagesAndCopiesTheRecord) {
  Node node;
  node.Config("");
  CoreHost host;
  host.Run(node.path());
  std::vector<std::string> lines = CoreHost::LogLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "+CORE.DLL starting.");
  EXPECT_EQ(lines[2], "DUse system path: " + node.path());
  EXPECT_EQ(lines[3], "+CORE.DLL: Reading main config ...");
  EXPECT_TRUE(CoreHost::Logged("+CORE.DLL: Main config is sucessfully readed."));
  EXPECT_EQ(lines.back(), "+CORE.DLL stopped.");
  EXPECT_EQ(Or(host.setup().home), node.path());
  EXPECT_NE(+(host.setup().home), nullptr);
  EXPECT_EQ(+(host.setup().command_string), nullptr);
  EXPECT_EQ(+(host.setup().core_handle), nullptr);
}

TEST(EntryPoints, DisposeconfigClosesTheLogAndFreesTheRecord) {
  Node node;
  node.Config("LOG " + node.File("log") + "\n");
  CoreHost host;
  host.Run(node.path());
  CoreHost::Calls().clear();
  host.Dispose();
  ASSERT_EQ(CoreHost::Calls().size(), 1u);
  EXPECT_EQ(+(CoreHost::Calls()[0].code), TS_SERVICE_CLOSE_LOG);
  EXPECT_EQ(+(host.setup().links), nullptr);
  EXPECT_EQ(+(host.setup().log_dir), nullptr);
}

// A run of `node` ends at the address check: its message, then exit code 250.
void ExpectTheAddressCheckToEndTheRun(const Node& node) {
  CoreHost::Echo() = true;
  EXPECT_EXIT(
      {
        CoreHost host;
        host.Run(node.path());
      },
      ::testing::ExitedWithCode(250), "!CORE\\.DLL: Unable get main address! Program stoped!");
  CoreHost::Echo() = false;
}

// The first partial address that cannot be expanded needs the language file's notice.
TEST(EntryPoints, AMissingLanguageFileIsReportedThroughTheServiceEntryAndEndsWith254) {
  Node node;
  std::filesystem::remove(node.File("TESSERA.LNG"));
  node.Config("NODE 2:5020/1\nFECHOAREA AREA\nPATH " + node.Dir("area") + "\nLINKS 1\n");
  CoreHost::Echo() = true;
  EXPECT_EXIT(
      {
        IgnoreWhatTheStopLeaves();
        CoreHost host;
        host.Run(node.path());
      },
      ::testing::ExitedWithCode(254),
      "console: Error! Unable access to language file: " + node.File("TESSERA.LNG") + "\n");
  CoreHost::Echo() = false;
}

TEST(EntryPoints, NoMainAddressEndsTheProcessWith250) {
  Node node;
  node.Config("ADDRESS nonsense\n", "");
  ExpectTheAddressCheckToEndTheRun(node);
}

TEST(EntryPoints, MissingMainFileStopsAtTheAddressCheck) {
  Node node;
  ExpectTheAddressCheckToEndTheRun(node);
}

// The index files of an earlier run hold addresses, but without TESSERA.CFG there is no
// configuration to take them for.
TEST(EntryPoints, MissingMainFileStopsAtTheAddressCheckDespiteAnIndex) {
  Node node;
  node.Config("");
  {
    CoreHost first;
    first.Run(node.path());
  }
  ASSERT_TRUE(node.Exists("SETUP.CIX"));
  std::filesystem::remove(node.File("TESSERA.CFG"));
  ExpectTheAddressCheckToEndTheRun(node);
}

}  // namespace
}  // namespace tessera::core::testing
