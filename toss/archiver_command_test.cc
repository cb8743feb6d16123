// archiver_command_test.cc -- command templates expanded, and names that cannot run commands.
#include "toss/archiver_command.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/timed_command.h"
#include "support/test_helpers.h"

namespace tessera::toss {
namespace {

using support::testing::TempDir;

// Checks the expansion of command templates first as text and then by running a result through the
// real shell. The text cases fix where a macro word ends and what is copied unchanged; the shell
// case shows that quoting keeps a name harmless when it is full of shell syntax.
TEST(ExpandArchiverCommand, ReplacesTheThreeMacrosWithQuotedPaths) {
  const ArchiverPaths paths{"/files/news/ABC.ZIP", "/fido/ADD.TXT", "/tmp/DELME.CIX"};
  // A closing @ is not consumed but starts the next word: after @ARCHIVE@ that word is empty, so a
  // bare @ follows the path, while in @TEMP@FILE it begins a second macro.
  struct Case {
    const char* templ;
    const char* command;
  } cases[] = {
      {"arc -a @ARCHIVE @FILE", "arc -a '/files/news/ABC.ZIP' '/fido/ADD.TXT'"},
      {"x @a @F @Temp", "x '/files/news/ABC.ZIP' '/fido/ADD.TXT' '/tmp/DELME.CIX'"},
      {"unzip @ARCHIVE@ -d@TEMP", "unzip '/files/news/ABC.ZIP'@ -d'/tmp/DELME.CIX'"},
      {"cat @TEMP@FILE", "cat '/tmp/DELME.CIX''/fido/ADD.TXT'"},
      {"zip -z @ARCHIVE < @FILE", "zip -z '/files/news/ABC.ZIP' < '/fido/ADD.TXT'"},
      {"mail user@host @ @@ x@", "mail user@host @ @@ x@"},
      {"no macros at all", "no macros at all"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandArchiverCommand(c.templ, paths), c.command) << c.templ;
}

TEST(ExpandArchiverCommand, ANameFromOutsideIsOneWordAndRunsNothing) {
  TempDir dir;
  // Each touch would create a file if the shell ran that part, so the absence of ran1 and ran2 is
  // the proof.
  const std::string hostile =
      "a;b $(touch " + (dir / "ran1") + ") `touch " + (dir / "ran2") + "` 'q' \"d\" & | *";
  // The output path holds a blank and a single quote, which tests the quoting of the archive path
  // as well.
  const ArchiverPaths paths{dir / "out file's", hostile, dir.path()};
  const std::string command = ExpandArchiverCommand("printf %s @FILE > @ARCHIVE", paths);
  platform::TimedCommandResult result = platform::RunTimedCommand(command, 10000);
  EXPECT_EQ(result.exit_status, 0) << command;
  // printf %s joins several arguments without blanks, so equal text shows that the name arrived as
  // one argument.
  EXPECT_EQ(TempDir::Read(dir / "out file's"), hostile);
  EXPECT_FALSE(std::filesystem::exists(dir / "ran1"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ran2"));
}

TEST(ShellQuoted, QuotesEverythingAndEscapesSingleQuotes) {
  EXPECT_EQ(ShellQuoted(""), "''");
  EXPECT_EQ(ShellQuoted("plain"), "'plain'");
  // A single quote cannot stand inside single quotes: the text is closed, an escaped quote added,
  // and the text opened again.
  EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
}

}  // namespace
}  // namespace tessera::toss
