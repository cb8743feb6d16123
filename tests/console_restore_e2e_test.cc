// console_restore_e2e_test.cc -- every way out of tessera leaves the terminal as the
// normal end does: the normal attribute and a visible cursor.
#include <gtest/gtest.h>

#include <functional>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kNormalAttribute = "\x1b[0m";
constexpr const char* kColourAttribute = "\x1b[0;";

// True when the terminal output hides the cursor and ends with it shown again and with
// the normal attribute after the last colour.
bool RestoresTheConsole(const std::string& output) {
  const std::size_t hidden = output.rfind(kHideCursor);
  const std::size_t shown = output.rfind(kShowCursor);
  const std::size_t normal = output.rfind(kNormalAttribute);
  const std::size_t colour = output.rfind(kColourAttribute);
  return hidden != std::string::npos && shown != std::string::npos && shown > hidden &&
         normal != std::string::npos && (colour == std::string::npos || normal > colour);
}

struct WayOut {
  const char* name;
  std::function<void(TestNode&)> prepare;
  std::vector<std::string> arguments;
  std::string prefix;  // put in front of tessera, given the node
  int exit_code;
  const char* console;  // a text the way out writes
};

TEST(ConsoleRestoreTest, EveryWayOutShowsTheCursorAndResetsTheAttribute) {
  const WayOut ways[] = {
      {"normal end",
       [](TestNode& node) { node.WriteConfig(); },
       {"PURGE"},
       "",
       0,
       "Loading index config file ..."},
      {"another instance",
       [](TestNode& node) { node.WriteConfig(); },
       {},
       "flock -n LOCK",
       254,
       "Program running in other task. Force exit!"},
      {"missing CORE.DLL",
       [](TestNode& node) {
         node.WriteConfig();
         node.RemoveCore();
       },
       {},
       "",
       252,
       "CORE.DLL missed or corrupt! Program halt."},
      // A LINKS address that cannot be expanded needs a text of the missing TESSERA.LNG.
      {"missing language file",
       [](TestNode& node) {
         node.WriteConfig({"FECHOAREA BADLINK", "LINKS 99999999:1/1"});
       },
       {},
       "",
       254,
       "Error! Unable access to language file: "},
      {"run-time error",
       [](TestNode& node) {
         node.AddPlugin("CRASH.DLL");
         node.WriteConfig();
       },
       {},
       "",
       216,
       "Program terminated with specific error #216."},
      {"Ctrl-C",
       [](TestNode& node) {
         node.AddPlugin("BREAK.DLL");
         node.WriteConfig();
       },
       {},
       "",
       130,
       "Loading Plugins: "},
  };
  for (const WayOut& way : ways) {
    TestNode node;
    way.prepare(node);
    std::string prefix = way.prefix;
    if (const std::size_t at = prefix.find("LOCK"); at != std::string::npos) {
      prefix.replace(at, 4, node.LockFile());
    }
    const RunResult result = node.RunOnTerminal(way.arguments, prefix);
    EXPECT_EQ(result.exit_code, way.exit_code) << way.name << "\n" << result.console;
    EXPECT_NE(result.console.find(way.console), std::string::npos) << way.name << "\n"
                                                                   << result.console;
    EXPECT_TRUE(RestoresTheConsole(result.console)) << way.name << "\n" << result.console;
  }
}

}  // namespace
}  // namespace tessera::tests
