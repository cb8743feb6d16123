// global_keywords_test.cc -- the global keywords of TESSERA.CFG: values, defaults, messages,
// directories and their fallbacks.
#include <gtest/gtest.h>

#include <ostream>

#include "core/core_host_test_support.h"
#include "platform/fs.h"
#include "support/test_helpers.h"

namespace tessera::core::testing {
namespace {

std::vector<std::string> Addresses(const TsSetup& setup) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < support::ListCount(setup.addresses); ++i) {
    texts.push_back(support::PrintAddress(*Item<TsAddress>(setup.addresses, i)));
  }
  return texts;
}

TEST(GlobalKeywords, DefaultsOfAMinimalConfiguration) {
  Node node;
  node.Config("");
  CoreHost host;
  host.Run(node.path());
  const TsSetup& s = host.setup();
  EXPECT_EQ(Addresses(s), std::vector<std::string>{"2:5020/1000.0"});
  EXPECT_EQ(Or(s.netmail), node.path());
  EXPECT_EQ(Or(s.netmail_reply), node.path());
  EXPECT_EQ(Or(s.inbound), node.path());
  EXPECT_EQ(Or(s.announce_dir), node.path());
  EXPECT_EQ(Or(s.template_dir), node.File("TEMPLATE"));
  EXPECT_EQ(+(s.outbound), nullptr);
  EXPECT_EQ(+(s.outtics), nullptr);
  EXPECT_EQ(+(s.bad_dir), nullptr);
  EXPECT_EQ(+(s.dupe_dir), nullptr);
  EXPECT_EQ(+(s.work_dir), nullptr);
  EXPECT_EQ(+(s.log_dir), nullptr);
  EXPECT_EQ(+(s.fileecho_dir), nullptr);
  EXPECT_EQ(+(s.plugins_dir), nullptr);
  EXPECT_EQ(+(s.mailer_mode), nullptr);
  EXPECT_EQ(+(s.file_desc), nullptr);
  EXPECT_EQ(+(s.add_file), nullptr);
  ASSERT_NE(+(s.files_bbs), nullptr);
  EXPECT_EQ(+(s.files_bbs->count), 0);
  EXPECT_EQ(Texts(s.robot_names),
            (std::vector<std::string>{"TESSERA", "ALLFIX", "ALLFIX+", "T-FIX", "FILEFIX", "FILIN",
                                      "DMTIC", "TICMAN"}));
  EXPECT_EQ(+(s.log_chars[0]), 0);
  EXPECT_EQ(+(s.backup), 1);
  EXPECT_EQ(+(s.sure_swap), 1);
  EXPECT_EQ(+(s.rename), 1);
  EXPECT_EQ(+(s.force_desc), 0);
  EXPECT_EQ(+(s.long_names), 0);
  EXPECT_EQ(+(s.max_wait_file), 0);
  EXPECT_EQ(+(s.dupe_limit), 1024);
  EXPECT_EQ(+(s.cut_messages), 100);
  EXPECT_EQ(+(s.main_zone), 2);
  EXPECT_EQ(+(s.start_files_bbs), 14);
  EXPECT_EQ(+(s.ldesc_margin), 45);
  EXPECT_EQ(+(s.default_route_flavour), 'H');
  EXPECT_EQ(Or(s.default_node_flags), "-A+L000000+S000000+W000000-P-O+N-V-I-Y-R-K-H-C");
  EXPECT_EQ(support::ListCount(s.links), 0);
  EXPECT_EQ(support::ListCount(s.fileechos), 0);
}

TEST(GlobalKeywords, ValuesAreReadInAnyCase) {
  Node node;
  node.Write("COMPRESS.CFG", "");
  node.Config(
      "netmail " + node.File("net/scan") + " " + node.File("net/reply") + "\n" + "INBOUND " +
      node.File("in") + "\\\n" + "mailer_mode BinkLey\nOUTBOUND " + node.File("out") + "\n" +
      "OUTTICS " + node.File("tics") + "\nBADDIR " + node.File("bad") + "\nDUPEDIR " +
      node.File("dupe") + "\nTEMP " + node.File("tmp") + "\nFILEECHO " + node.File("fe") +
      "\nPLUGINSDIR " + node.File("plugins") + "\nTEMPLATEDIR " + node.File("tpl") +
      "\nANNOUNCEDIR " + node.File("ann") + "\nLOG " + node.File("log") +
      "\nMAXWAITFILE 30\nMAINZONE $10\nNOBACKUP\nNOSURESWAP x\nNORENAME\n"
      "FORCEDESC\nNODUPEFILESBBS\nOVERRIDE\nLONGNAMES\nFILEDESC FILE_ID.DIZ DESC.SDI\nFILESBBS "
      "FILES.BBS\n"
      "ROBOTNAME Robot\nFORMATFILESBBS  %name %desc \nSTARTFILESBBS 20\nDUPELIMIT 16384\n"
      "DUPECHECK NAME CRC BOGUS\nANNOUNCESORT  area name\nANNOUNCESORT\nCUTMESSAGES 0\nLDESCMARGIN "
      "60\n"
      "MAXFREEOUTBOUND 100\nMAXFREEFILEECHO 200\nMAXFREEWORK ABC\nDEFAULTROUTEFLAGS crash\n");
  CoreHost host;
  host.Run(node.path());
  const TsSetup& s = host.setup();
  EXPECT_EQ(Or(s.netmail), support::Upper(node.File("net/scan")));
  EXPECT_EQ(Or(s.netmail_reply), support::Upper(node.File("net/reply")));
  EXPECT_TRUE(platform::DirectoryExists(node.File("net/reply")));
  EXPECT_EQ(Or(s.inbound), support::Upper(node.File("in")));
  EXPECT_EQ(Or(s.mailer_mode), "binkley");
  EXPECT_EQ(Or(s.outtics), support::Upper(node.File("tics")));
  EXPECT_EQ(Or(s.work_dir), support::JoinPath(support::Upper(node.File("tmp")), "DELME.CIX"));
  EXPECT_TRUE(platform::DirectoryExists(node.File("tmp/delme.cix")));
  EXPECT_EQ(Or(s.plugins_dir), support::JoinPath(support::Upper(node.File("plugins")), "WIN32"));
  EXPECT_TRUE(platform::DirectoryExists(node.File("plugins/win32")));
  EXPECT_EQ(Or(s.template_dir), support::Upper(node.File("tpl")));
  EXPECT_EQ(Or(s.bad_log), support::JoinPath(support::Upper(node.File("log")), "BADTICS.LOG"));
  EXPECT_EQ(Or(s.new_fileecho_log),
            support::JoinPath(support::Upper(node.File("log")), "NEWFECHO.LOG"));
  EXPECT_EQ(+(s.max_wait_file), 30);
  EXPECT_EQ(+(s.main_zone), 16);
  EXPECT_EQ(+(s.backup), 0);
  EXPECT_EQ(+(s.sure_swap), 0);
  EXPECT_EQ(+(s.rename), 0);
  EXPECT_EQ(+(s.force_desc), 1);
  EXPECT_EQ(+(s.no_dupe_files_bbs), 1);
  EXPECT_EQ(+(s.override_), 1);
  EXPECT_EQ(+(s.long_names), 1);
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: Warning! Long Names support enabled!"));
  EXPECT_EQ(Texts(s.file_desc), (std::vector<std::string>{"FILE_ID.DIZ", "DESC.SDI"}));
  EXPECT_EQ(Texts(s.files_bbs), std::vector<std::string>{"FILES.BBS"});
  EXPECT_EQ(Texts(s.robot_names), std::vector<std::string>{"ROBOT"});
  EXPECT_EQ(Or(s.format_files_bbs), "%name %desc");
  EXPECT_EQ(+(s.start_files_bbs), 20);
  EXPECT_EQ(+(s.dupe_limit), 16384);
  EXPECT_EQ(+(s.dupe_check), 5);
  EXPECT_EQ(Or(s.announce_sort), "AREA NAME");
  EXPECT_EQ(+(s.cut_messages), 100);
  EXPECT_EQ(+(s.ldesc_margin), 60);
  EXPECT_EQ(+(s.max_free_outbound), 100);
  EXPECT_EQ(+(s.max_free_fileecho), 200);
  EXPECT_EQ(+(s.max_free_work), -1);
  EXPECT_EQ(+(s.default_route_flavour), 'C');
  for (const std::string& line : CoreHost::LogLines()) EXPECT_NE(line[0], '!') << line;
}

TEST(GlobalKeywords, OneNetmailValueFillsBothFields) {
  Node node;
  node.Config("NETMAIL " + node.File("net") + "\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(Or(host.setup().netmail), support::Upper(node.File("net")));
  EXPECT_EQ(Or(host.setup().netmail_reply), support::Upper(node.File("net")));
  EXPECT_EQ(Or(host.setup().inbound), support::Upper(node.File("net")));
}

TEST(GlobalKeywords, AddressWaysAll) {
  Node node;
  node.Config(
      "ADDRESS 2:5020/1001 bad 2:5020/1002\nADDRESS 2:5020/1003\nADDRESS\nADDRESS 2:5020/1004\n",
      "ADDRESS 2:5020/1000\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(Addresses(host.setup()), (std::vector<std::string>{"2:5020/1000.0", "2:5020/1001.0",
                                                               "2:5020/1002.0", "2:5020/1003.0"}));
}

TEST(GlobalKeywords, ATabMakesTheLineOneWord) {
  Node node;
  node.Config("MAXWAITFILE\t30\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(+(host.setup().max_wait_file), 0);
}

TEST(GlobalKeywords, IgnoresReadsTheFirstLineOnly) {
  Node node;
  node.Config("IGNORES SIZE crc\nIGNORES FROM\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(+(host.setup().ignores), 3);
}

TEST(GlobalKeywords, FormatFilesBbsAloneStaysUnset) {
  Node node;
  node.Config("FORMATFILESBBS\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(+(host.setup().format_files_bbs), nullptr);
}

struct BadValue {
  std::string line;
  std::string message;
};

// The line names the case (the test's name in CTest).
void PrintTo(const BadValue& value, std::ostream* out) { *out << value.line; }

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, LogTheirMessageAndTakeTheDefault) {
  Node node;
  node.Config(GetParam().line + "\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_TRUE(CoreHost::Logged(GetParam().message))
      << GetParam().line << "\n"
      << ::testing::PrintToString(CoreHost::LogLines());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadValues,
    ::testing::Values(
        BadValue{"MAXWAITFILE x",
                 "!CORE.DLL: MaxWaitFile not correctly defined, default loaded [0] ..."},
        BadValue{"LDESCMARGIN 256",
                 "!CORE.DLL: LdescMargin not correctly defined, default loaded [45] ..."},
        BadValue{"LDESCMARGIN 0",
                 "!CORE.DLL: LdescMargin not correctly defined, default loaded [45] ..."},
        BadValue{"MAINZONE two",
                 "!CORE.DLL: MainZone not correctly defined, default loaded [2] ..."},
        BadValue{"IGNORES SIZE WHAT",
                 "!CORE.DLL: Ignores not correctly defined, default loaded ..."},
        BadValue{"ADD_FILE /no/such/file", "!CORE.DLL: Unable find file: /NO/SUCH/FILE"},
        BadValue{"COMMENT_ADD /no/such/file", "!CORE.DLL: Unable find file: /NO/SUCH/FILE"},
        BadValue{"STARTFILESBBS 1x",
                 "!CORE.DLL: StartFILESBBS not correctly defined, default loaded [14] ..."},
        BadValue{"DUPELIMIT 20000",
                 "!CORE.DLL: DupeLimit not correctly defined, default loaded [1024] ..."},
        BadValue{"CUTMESSAGES -",
                 "!CORE.DLL: CutMessages not correctly defined, default loaded [100] ..."},
        BadValue{"LOGCHARS ~D", "!CORE.DLL: LogChars not correctly defined: ~D"},
        BadValue{"LOG /proc/no/log", "!CORE.DLL: Unable create log directory: /PROC/NO/LOG"},
        BadValue{"ANNOUNCEDIR /proc/no/ann",
                 "!CORE.DLL: Unable create announce directory: /PROC/NO/ANN"},
        BadValue{"INBOUND /proc/no/in", "!CORE.DLL: Unable create directory: /PROC/NO/IN"},
        // The WIN32 folder is joined to the value, which takes the platform's separators.
        BadValue{"PLUGINSDIR /proc/no", "!CORE.DLL: Unable create directory: " +
                                            platform::NativeSeparators("/PROC/NO/WIN32")}));

TEST(GlobalKeywords, DirectoriesThatCannotBeCreatedFallBack) {
  Node node;
  node.Config(
      "NETMAIL /proc/no/net\nINBOUND /proc/no/in\nOUTBOUND /proc/no/out\nOUTTICS /proc/no/tics\n"
      "BADDIR /proc/no/bad\nDUPEDIR /proc/no/dupe\nTEMP /proc/no/tmp\nFILEECHO /proc/no/fe\n"
      "PLUGINSDIR /proc/no/pl\nTEMPLATEDIR /proc/no/tpl\nANNOUNCEDIR /proc/no/ann\n");
  CoreHost host;
  host.Run(node.path());
  const TsSetup& s = host.setup();
  const std::string& home = node.path();
  EXPECT_EQ(Or(s.netmail), home);
  EXPECT_EQ(Or(s.netmail_reply), home);
  EXPECT_EQ(Or(s.inbound), home);
  EXPECT_EQ(Or(s.outbound), home);
  EXPECT_EQ(Or(s.outtics), home);
  EXPECT_EQ(Or(s.bad_dir), home);
  EXPECT_EQ(Or(s.dupe_dir), home);
  EXPECT_EQ(Or(s.work_dir), support::JoinPath(home, "DELME.CIX"));
  EXPECT_EQ(Or(s.fileecho_dir), home);
  EXPECT_EQ(Or(s.plugins_dir), support::JoinPath(home, "PLUGINS"));
  EXPECT_EQ(Or(s.template_dir), support::JoinPath(home, "TEMPLATE"));
  EXPECT_EQ(Or(s.announce_dir), home);
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Unable create directory: /PROC/NO/TMP"));
}

TEST(GlobalKeywords, ExistingAddAndCommentFilesAreKept) {
  Node node;
  node.Write("ADD.TXT", "x");
  node.Config("ADD_FILE " + node.File("ADD.TXT") + " other\nCOMMENT_ADD " + node.File("ADD.TXT") +
              "\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(Texts(host.setup().add_file),
            std::vector<std::string>{support::Upper(node.File("ADD.TXT"))});
  EXPECT_EQ(Or(host.setup().comment_file), support::Upper(node.File("ADD.TXT")));
}

TEST(GlobalKeywords, LogCharsWithIAndHashPassTheTextCheck) {
  Node node;
  node.Config("LOGCHARS !I#\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.setup().log_chars + 1),
                        host.setup().log_chars[0]),
            "!I#");
}

TEST(GlobalKeywords, DupeLimitOutsideZeroTo16384TakesTheDefault) {
  const struct {
    const char* value;
    int32_t limit;
    bool message;
  } cases[] = {{"-1", 1024, true},
               {"-20000", 1024, true},
               {"0", 0, false},
               {"16384", 16384, false},
               {"16385", 1024, true}};
  for (const auto& c : cases) {
    Node node;
    node.Config(std::string("DUPELIMIT ") + c.value + "\n");
    CoreHost host;
    host.Run(node.path());
    EXPECT_EQ(+(host.setup().dupe_limit), c.limit) << c.value;
    EXPECT_EQ(
        CoreHost::Logged("!CORE.DLL: DupeLimit not correctly defined, default loaded [1024] ..."),
        c.message)
        << c.value;
  }
}

TEST(GlobalKeywords, DefaultNodeFlagsAndGroups) {
  Node node;
  node.Config("DEFAULTNODEFLAGS +A +L5 -N\nDEFAULTNODEGROUPS xyz\nNODE 2:5020/1\n");
  CoreHost host;
  host.Run(node.path());
  EXPECT_EQ(Or(host.setup().default_node_flags), "+A+L000005+S000000+W000000-P-O-N-V-I-Y-R-K-H-C");
  const TsLink* link = Item<TsLink>(host.setup().links, 0);
  EXPECT_EQ(+(link->flags.a), 1);
  EXPECT_EQ(+(link->flags.level), 5);
  EXPECT_EQ(+(link->flags.n), 0);
  EXPECT_EQ(+(link->flags.default_group), 0);
}

}  // namespace
}  // namespace tessera::core::testing

namespace tessera::core::testing {
namespace {

TEST(GlobalKeywordsIndexMode, LogCharsAreCheckedMoreStrictlyAndAddressesComeFromTheBlock) {
  Node node;
  node.Config("LOGCHARS !I\nADDRESS 2:5020/1001\n");
  node.AgeConfig();
  {
    CoreHost first;
    first.Run(node.path());
    EXPECT_TRUE(CoreHost::Logged("*CORE.DLL: Save index config file."));
  }
  CoreHost second;
  second.Run(node.path());
  EXPECT_FALSE(CoreHost::Logged("*CORE.DLL: Save index config file."));
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: LogChars not correctly defined:!I"));
  EXPECT_EQ(+(second.setup().log_chars[0]), 1);
  EXPECT_EQ(+(second.setup().log_chars[1]), '~');
  EXPECT_EQ(support::ListCount(second.setup().addresses), 2);
}

TEST(GlobalKeywordsIndexMode, StoredNetmailAndAnnounceDirectoriesAreNotCreated) {
  Node node;
  node.Config("NETMAIL " + node.File("scan") + " " + node.File("reply") + "\nANNOUNCEDIR " +
              node.File("ann") + "\nINBOUND " + node.File("in") + "\n");
  node.AgeConfig();
  {
    CoreHost first;
    first.Run(node.path());
  }
  // Created from upper-cased values, so under upper-case names.
  for (const char* name : {"SCAN", "REPLY", "ANN", "IN"})
    ASSERT_TRUE(std::filesystem::remove(node.File(name)));
  CoreHost second;
  second.Run(node.path());
  ASSERT_FALSE(CoreHost::Logged("*CORE.DLL: Save index config file."));
  EXPECT_EQ(Or(second.setup().netmail), support::Upper(node.File("scan")));
  EXPECT_EQ(Or(second.setup().netmail_reply), support::Upper(node.File("reply")));
  EXPECT_EQ(Or(second.setup().announce_dir), support::Upper(node.File("ann")));
  EXPECT_FALSE(platform::DirectoryExists(node.File("scan")));
  EXPECT_FALSE(platform::DirectoryExists(node.File("reply")));
  EXPECT_FALSE(platform::DirectoryExists(node.File("ann")));
  // The other directories are always read from the text.
  EXPECT_TRUE(platform::DirectoryExists(node.File("in")));
}

}  // namespace
}  // namespace tessera::core::testing
