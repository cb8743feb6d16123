// index_capacity_test.cc -- a value that its index field cannot hold leaves that index file
// unwritten, so that text and index give the same configuration.
#include "core/index_capacity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/config_dump_test_support.h"
#include "core/core_host_test_support.h"

namespace tessera::core::testing {
namespace {

// Logged when a run saves the index files, so its absence from a later run's log shows that the
// run did not save them again.
constexpr const char* kSave = "*CORE.DLL: Save index config file.";
const char* const kIndexNames[] = {"SETUP.CIX", "FELIST.CIX",  "ANNOUNCE.CIX",
                                   "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX"};

// Writes nodes 1001 upwards, ten to an ADDRESS line, which keeps each line well below 255
// characters. A count of 41 gives four full lines and a fifth with one address; the last line gets
// its end even when it is not full.
std::string ManyAddresses(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    lines += (i % 10 == 1 ? "ADDRESS" : "") + (" 2:5020/" + std::to_string(1000 + i)) +
             (i % 10 == 0 || i == count ? "\n" : "");
  }
  return lines;
}

// Searches the second text of all recorded service calls, console writes as well as log lines, so
// a password would be found wherever it was shown.
bool AnyOutputHas(const std::string& text) {
  for (const ServiceCall& call : CoreHost::Calls()) {
    if (call.text2.find(text) != std::string::npos) return true;
  }
  return false;
}

// `body` follows a FILEECHO line in the configuration. `logged` is the complete log line,
// including its leading mark character.
struct Case {
  std::string body;       // "{home}" stands for the home directory
  std::string unwritten;  // a file name, or "all"
  std::string logged;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its configuration
// lines.
void PrintTo(const Case& c, std::ostream* out) { *out << c.body; }

class IndexCapacity : public ::testing::TestWithParam<Case> {};

TEST_P(IndexCapacity, TheFileIsNotWrittenAndBothModesGiveTheTextsConfiguration) {
  const Case& c = GetParam();
  Node node;
  std::filesystem::create_directories(node.Dir("desc"));
  // The field holds 45 characters, so 46 are one too many. Only the case with FECHODESCDIR points
  // to this directory.
  node.Write("desc/areas.lst", std::string(46, 'N') + " A name one longer than the field\n");
  std::string body = c.body;
  // Replaces the first placeholder only; no body here has more than one.
  if (std::size_t at = body.find("{home}"); at != std::string::npos)
    body.replace(at, 6, node.path());
  node.Config("FILEECHO " + node.Dir("files") + "\n" + body);
  std::vector<std::string> from_text;
  {
    // The first host ends with this block, before the second one starts. The dump is a copy of
    // texts and outlives it.
    CoreHost text;
    text.Run(node.path());
    from_text = Dump(text.setup());
    EXPECT_TRUE(CoreHost::Logged(c.logged)) << c.logged;
    EXPECT_FALSE(AnyOutputHas("TOOLONGPASSWORD"));  // a password is never shown
  }
  for (const char* name : kIndexNames) {
    // Only the named file has to be missing, except that "all" expects none of the six.
    if (c.unwritten == name || c.unwritten == "all") {
      EXPECT_FALSE(node.Exists(name)) << name;
    }
  }
  // One value that does not fit costs its own file only, so SETUP.CIX is still written unless the
  // own addresses are the problem.
  EXPECT_EQ(node.Exists("SETUP.CIX"), c.unwritten != "all");
  node.AgeConfig();

  CoreHost next;
  next.Run(node.path());
  // The point of leaving a file out: the second run must fall back on the text for that part and
  // reach the same configuration, not a shortened one.
  EXPECT_EQ(Dump(next.setup()), from_text);
  // The other files are current; a missing SETUP.CIX is a text run that tries again.
  EXPECT_EQ(CoreHost::Logged(kSave), c.unwritten == "all");
  // The message returns only when the whole text is checked again. When the other index files are
  // used, the second run stays silent about the value.
  EXPECT_EQ(CoreHost::Logged(c.logged), c.unwritten == "all");
}

// A std::string, so that the literals before it can be joined to it with +.
const std::string kTail = "; LINKS.CIX not written.";

// Each case breaks one limit and otherwise stays within range. The password has 15 characters for
// 8, the name 40 for 36 and the groups 27 for 26. $F4240 is 1000000, the first number with seven
// digits. The password PW"X is short enough, so only its quote is reported. The last case writes
// 41 addresses and expects 42, as the setup holds one more than the body lists.
INSTANTIATE_TEST_SUITE_P(
    Values, IndexCapacity,
    ::testing::Values(
        Case{"NODE 2:5020/1 TOOLONGPASSWORD\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: password too long for the index (15 characters)" + kTail},
        Case{"NODE 2:5020/1 PW \"Sergey Ivanovich Petrov-Vodkin of Moscow\"\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: name too long for the index: Sergey Ivanovich "
             "Petrov-Vodkin of Moscow" +
                 kTail},
        Case{"NODE 2:5020/1 PW %ABCDEFGHIJKLMNOPQRSTUVWXYZ0\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: groups too long for the index: "
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0" +
                 kTail},
        // The NODE line text of the index names the link from its line's first quote.
        Case{"NODE 2:5020/1 PW\"X \"Ivan Petrov\"\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: a double quote in the password, which the index "
             "would give back changed" +
                 kTail},
        Case{"NODE 2:5020/1 PW %A\"B\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: a double quote in the groups, which the index would "
             "give back changed: A\"B" +
                 kTail},
        Case{"NODE 2:5020/1 PW &\"\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: a double quote as the route flavour, which the index "
             "would give back changed" +
                 kTail},
        Case{"NODE 2:5020/1 PW +L$FFFFF\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: flag +L out of the index's range: 1048575" + kTail},
        Case{"NODE 2:5020/1 PW +S$F4240\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: flag +S out of the index's range: 1000000" + kTail},
        Case{"NODE 2:5020/1 PW +W-00005\n", "LINKS.CIX",
             "!CORE.DLL: Link 2:5020/1.0: flag +W out of the index's range: -5" + kTail},
        Case{"FECHOAREA AREA\nFLAGS -S-5\n", "FILEECHO.CIX",
             "!CORE.DLL: Fileecho AREA: flag -S out of the index's range: -5; FILEECHO.CIX not "
             "written."},
        Case{
            "NODE 2:5020/1\nNEWAREAGROUP 2:5020/1 N 2:5020/1000 -R-7\n", "NEWAREA.CIX",
            "!CORE.DLL: Newareagroup 2:5020/1.0: flag -R out of the index's range: -7; NEWAREA.CIX "
            "not written."},
        Case{"FECHODESCDIR {home}/desc\n", "FELIST.CIX",
             "!CORE.DLL: Description: name too long for the index: " + std::string(46, 'N') +
                 "; FELIST.CIX not written."},
        Case{ManyAddresses(41), "all",
             "!CORE.DLL: Own addresses: 42, more than the index holds (40); no index file "
             "written."}));

// Three values do not fit: the first password, the second one with 11 characters, and the level
// -1. The first is logged in full and the remaining two only as a number.
TEST(IndexCapacityLog, FurtherValuesAreCounted) {
  Node node;
  node.Config("NODE 2:5020/1 TOOLONGPASSWORD\nNODE 2:5020/2 ALSOTOOLONG +L-1\n");
  CoreHost host;
  host.Run(node.path());
  const std::vector<std::string> lines = CoreHost::LogLines();
  const auto first = std::find(lines.begin(), lines.end(),
                               "!CORE.DLL: Link 2:5020/1.0: password too long for the index (15 "
                               "characters); LINKS.CIX not written.");
  // Both assertions must stop the test, because first[1] below reads the line after the match.
  ASSERT_NE(first, lines.end());
  ASSERT_NE(first + 1, lines.end());
  EXPECT_EQ(first[1], "!CORE.DLL: 2 more values do not fit the index.");
}

// The limits of each field: what fills it is held, one more is not.
TEST(IndexCapacityLimits, FullFieldsFitAndOneMoreDoesNot) {
  // Calls the checks directly on built records, without configuration text or files, so each limit
  // can be met exactly.
  OwnedSetup setup;
  setup->addresses = support::NewList();
  for (int i = 0; i < 40; ++i)
    support::ListAppend(setup->addresses, NewAddress(2, 5020, static_cast<uint16_t>(i), 0));
  EXPECT_TRUE(SetupMisfits(*setup).empty());
  // The 41st address. The result is one text for the whole list, however many addresses are over.
  support::ListAppend(setup->addresses, NewAddress(2, 5020, 40, 0));
  EXPECT_EQ(SetupMisfits(*setup).size(), 1u);

  // Name, password and groups are all filled to their last character: 36, 8 and 26.
  TsLink* link = NewLink(NewAddress(2, 5020, 1, 0), std::string(36, 'n').c_str(), "12345678",
                         std::string(26, 'G').c_str(), 0);
  link->flags.level = 999999;
  link->flags.send_level = 0;
  EXPECT_TRUE(LinkMisfits(*link).empty());
  // One number too high and one too low, each reported by its own text.
  link->flags.level = 1000000;
  link->flags.receive_level = -1;
  EXPECT_EQ(LinkMisfits(*link).size(), 2u);
  DisposeLink(link);

  TsDescription* entry = NewDescription(std::string(45, 'D').c_str(), nullptr);
  EXPECT_TRUE(DescriptionMisfits(*entry).empty());
  DisposeDescription(entry);

  auto* fileecho = NewRecord<TsFileecho>();
  fileecho->name = Text("AREA");
  // Securities are not held to the six digits of link flags, so the largest int32_t still fits.
  fileecho->flags.send_security = INT32_MAX;
  EXPECT_TRUE(FileechoMisfits(*fileecho).empty());
  fileecho->flags.receive_security = -1;
  EXPECT_EQ(FileechoMisfits(*fileecho),
            std::vector<std::string>{"Fileecho AREA: flag -R out of the index's range: -1"});
  DisposeFileecho(fileecho);
}

}  // namespace
}  // namespace tessera::core::testing
