// command_line_test.cc -- command words and home directory rules.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "support/test_helpers.h"

namespace tessera::shell {
namespace {

using support::testing::Native;

TEST(CommandStringTest, BlankBeforeEveryElementCutTo255) {
  EXPECT_EQ(CommandString("/bin/tessera", {"TOSS", "-CONFIG /n"}), " /bin/tessera TOSS -CONFIG /n");
  EXPECT_EQ(CommandString("p", {std::string(300, 'x')}).size(), 255u);
}

TEST(FindCommandsTest, WordsAnywhereAnyCaseDebugOnlyUpper) {
  struct Case {
    const char* command;
    bool scan, purge, announce, toss, debug;
  } cases[] = {
      {" /bin/tessera TOSS SCAN", true, false, false, true, false},
      {" /bin/tessera Toss debug", false, false, false, true, false},
      {" /bin/tessera DEBUG purge Announce", false, true, true, false, true},
      {" /bin/tessera -CONFIG /srv/tossing/node", false, false, false, true, false},
      {" /bin/tessera", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const Commands found = FindCommands(c.command);
    EXPECT_EQ(found.scan, c.scan) << c.command;
    EXPECT_EQ(found.purge, c.purge) << c.command;
    EXPECT_EQ(found.announce, c.announce) << c.command;
    EXPECT_EQ(found.toss, c.toss) << c.command;
    EXPECT_EQ(found.debug, c.debug) << c.command;
  }
}

TEST(HomeDirectoryTest, Rules) {
  const HomeSources all{"/env/home", "/program/dir", "/current"};
  const HomeSources none{"", "", "/current/"};
  struct Case {
    std::vector<std::string> arguments;
    HomeSources sources;
    const char* home;
  } cases[] = {
      {{"-CONFIG /a/node/"}, all, "/a/node"},
      {{"-CONFIG /a", "TOSS", "-CONFIG /b"}, all, "/b"},
      {{"-CONFIG C:\\FIDO\\"}, all, "C:/FIDO"},
      {{"-CONFIG", "/a/node"}, all, "/env/home"},
      {{"-CONFIG /a", "-CONFIG "}, all, "/env/home"},
      {{"-config /a"}, all, "/env/home"},
      {{}, HomeSources{"", "/program/dir/", "/current"}, "/program/dir"},
      {{}, none, "/current"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HomeDirectory(c.arguments, c.sources), Native(c.home))
        << (c.arguments.empty() ? "" : c.arguments.back());
  }
}

}  // namespace
}  // namespace tessera::shell
