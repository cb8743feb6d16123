// announce_e2e_test.cc -- tessera ANNOUNCE with CORE.DLL and VELLUM.DLL on a node whose
// announce directory holds the TICs a toss kept, read back through VELLUM.DLL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/fs.h"
#include "platform/process.h"
#include "plugins/vellum/testing/squish_reader.h"
#include "tests/test_node.h"

namespace tessera::tests {
namespace {

using Lines = std::vector<std::string>;
namespace squish_reader = vellum::squish_reader;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A message as `vellum_host read` prints it.
struct ReadMessage {
  std::map<std::string, std::string> fields;
  Lines body;
};

// The messages of a base, read by the scan loop of vellum_host.
std::vector<ReadMessage> ReadBase(const TestNode& node, const std::string& path,
                                  const std::string& type) {
  const std::string out = node.Path("read.txt");
  const std::string command = "'" + platform::GetEnvironment("TESSERA_BIN_DIR") +
                              "/vellum_host' read '" + path + "' " + type + " 2 >'" + out + "'";
  EXPECT_EQ(platform::RunCommand(command), 0) << command;
  std::vector<ReadMessage> messages;
  std::istringstream lines(node.ReadFile("read.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("message ")) {
      messages.emplace_back();
    } else if (line.starts_with("body: ")) {
      messages.back().body.push_back(line.substr(6));
    } else if (const auto colon = line.find(": ");
               colon != std::string::npos && !messages.empty()) {
      messages.back().fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
  }
  return messages;
}

// The body lines of a message without its kludges and the tear and origin lines VELLUM.DLL
// adds to echomail.
Lines Text(const ReadMessage& message) {
  Lines text;
  for (const std::string& line : message.body) {
    if (!line.starts_with("^A") && !line.starts_with("--- ") && !line.starts_with(" * Origin:")) {
      text.push_back(line);
    }
  }
  return text;
}

class AnnounceE2eTest : public testing::Test {
 protected:
  AnnounceE2eTest() {
    node_.AddShippedPlugin("VELLUM.DLL");
    node_.WriteFile("template/ANNOUNCE.TPL",
                    "Item lines start with \"item\"\n@headNew files\n"
                    "@itemitem @area@ @file@ @size@ @from@ @filedesc@\n@footEnd of @akatouse@\n");
  }

  void WriteConfig(const Lines& extra) {
    Lines lines = {"ANNOUNCEDIR " + node_.Path("announce"),
                   "TEMPLATEDIR " + node_.Path("template"),
                   "FECHOAREA ALPHA",
                   "DESC \"Alpha files\"",
                   "PATH " + node_.Path("files/alpha"),
                   "GROUP A",
                   "FECHOAREA BETA",
                   "PATH " + node_.Path("files/beta"),
                   "GROUP B"};
    lines.insert(lines.end(), extra.begin(), extra.end());
    node_.WriteConfig(lines);
  }

  // What a toss leaves: the file in its fileecho's directory, a copy of its TIC in the
  // announce directory.
  void Tossed(const std::string& tic, const std::string& area, const std::string& file,
              std::size_t size, const std::string& from, const std::string& more = "",
              const std::string& origin = "2:5020/7") {
    node_.WriteFile("files/" + area + "/" + file, std::string(size, 'x'));
    node_.WriteFile("announce/" + tic, "Area " + area + "\r\nOrigin " + origin + "\r\nFrom " +
                                           from + "\r\nFile " + file + "\r\nSize " +
                                           std::to_string(size) + "\r\n" + more +
                                           "Crc 12345678\r\nPw SECRET\r\n");
  }

  // The item lines of every message of the text base at `path`, one list per message.
  std::vector<Lines> TextBaseItems(const std::string& path) const {
    std::vector<Lines> messages;
    std::istringstream text(node_.ReadFile(path));
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("Subject: ")) messages.emplace_back();
      if (line.starts_with("item ")) messages.back().push_back(line.substr(5));
    }
    return messages;
  }

  // The announcements of Tossed ALPHA's ONE.ZIP and BETA's TWO.ZIP, read back: group A
  // of the echo area got ONE.ZIP, the netmail to 2:5020/1.3 both.
  void ExpectTwoAnnouncements(const std::string& echo_area, const std::string& echo_type,
                              const std::string& netmail_area, const std::string& netmail_type) {
    const std::vector<ReadMessage> echo = ReadBase(node_, echo_area, echo_type);
    ASSERT_EQ(echo.size(), 1u) << node_.ReadFile("read.txt");
    EXPECT_EQ(echo[0].fields.at("from_name"), "Tessera");
    EXPECT_EQ(echo[0].fields.at("from_address"), "2:5020/999.0");
    EXPECT_EQ(echo[0].fields.at("to_name"), "All");
    EXPECT_EQ(echo[0].fields.at("subject"), "New file(s) reporting ...");
    EXPECT_EQ(Text(echo[0]), (Lines{"New files", "item ALPHA ONE.ZIP 1000 2:5020/1.0 First file",
                                    "End of 2:5020/999.0"}));

    const std::vector<ReadMessage> netmail = ReadBase(node_, netmail_area, netmail_type);
    ASSERT_EQ(netmail.size(), 1u) << node_.ReadFile("read.txt");
    EXPECT_EQ(netmail[0].fields.at("to_name"), "SysOp");
    EXPECT_EQ(netmail[0].fields.at("to_address"), "2:5020/1.3");
    EXPECT_EQ(netmail[0].fields.at("attributes"), "PVT LOC");
    EXPECT_EQ(Text(netmail[0]),
              (Lines{"New files", "item ALPHA ONE.ZIP 1000 2:5020/1.0 First file",
                     "item BETA TWO.ZIP 20 2:5020/2.0 Second file", "End of 2:5020/999.0"}));
  }

  TestNode node_;
};

TEST_F(AnnounceE2eTest, PostsJamEchomailAndMsgNetmailAndDeletesTheTics) {
  std::filesystem::create_directories(node_.Path("jam"));
  WriteConfig({"ANNOUNCE J" + node_.Path("jam/files") + " 2:5020/999 A",
               "ANNOUNCE F" + node_.Path("netmail") + " 2:5020/999 * 2:5020/1.3",
               "ANNOUNCESORT FILE"});
  Tossed("A1.TIC", "alpha", "ONE.ZIP", 1000, "2:5020/1", "Desc First file\r\n");
  Tossed("B1.TIC", "beta", "TWO.ZIP", 20, "2:5020/2", "Desc Second file\r\n");
  const RunResult result = node_.Run({"ANNOUNCE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;

  ExpectTwoAnnouncements(node_.Path("jam/files"), "EJ", node_.Path("netmail"), "NF");

  EXPECT_FALSE(node_.Exists("announce/A1.TIC"));
  EXPECT_FALSE(node_.Exists("announce/B1.TIC"));
  EXPECT_NE(FindLine(result.log, "+ STAMP  Starting announce library ..."), -1);
  EXPECT_NE(FindLine(result.log, "* STAMP  Found 2 tic files for announce"), -1);
  EXPECT_NE(FindLine(result.log, "+ STAMP  Announce library stopped."), -1);
  EXPECT_NE(result.console.find("Reading tics: 2"), std::string::npos) << result.console;
  // The message area as CORE.DLL keeps it, in upper case.
  EXPECT_NE(result.console.find("Announce to " + Upper(node_.Path("jam/files"))), std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("Killing old tics ..."), std::string::npos);

  // Nothing is left to announce the next time.
  const RunResult again = node_.Run({"ANNOUNCE"});
  EXPECT_NE(FindLine(again.log, "* STAMP  Tics for announce not found"), -1);
  EXPECT_NE(again.console.find("Nothing, exit..."), std::string::npos);
}

TEST_F(AnnounceE2eTest, PostsSquishEchomailAndSquishNetmail) {
  std::filesystem::create_directories(node_.Path("squish"));
  WriteConfig({"ANNOUNCE S" + node_.Path("squish/files") + " 2:5020/999 A",
               "ANNOUNCE $" + node_.Path("squish/netmail") + " 2:5020/999 * 2:5020/1.3",
               "ANNOUNCESORT FILE"});
  Tossed("A1.TIC", "alpha", "ONE.ZIP", 1000, "2:5020/1", "Desc First file\r\n");
  Tossed("B1.TIC", "beta", "TWO.ZIP", 20, "2:5020/2", "Desc Second file\r\n");
  const RunResult result = node_.Run({"ANNOUNCE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "* STAMP  VELLUM.DLL: Created the Squish base"), -1);

  // The files as the format has them, read without the plug-in; the base names are the
  // message areas as CORE.DLL keeps them, in upper case.
  const squish_reader::Base files = squish_reader::ReadBase(node_.Path("squish/FILES"));
  EXPECT_TRUE(files.problems.empty()) << squish_reader::Problems(files);
  ASSERT_EQ(files.chain.size(), 1u);
  EXPECT_EQ(files.chain[0].to, "All");
  EXPECT_EQ(files.chain[0].origin, (squish_reader::Address{2, 5020, 999, 0}));
  EXPECT_EQ(files.chain[0].destination, squish_reader::Address{});
  EXPECT_NE(files.chain[0].text.find(" * Origin: Tessera (2:5020/999)\r"), std::string::npos);
  const squish_reader::Base netmail = squish_reader::ReadBase(node_.Path("squish/NETMAIL"));
  EXPECT_TRUE(netmail.problems.empty()) << squish_reader::Problems(netmail);
  ASSERT_EQ(netmail.chain.size(), 1u);
  EXPECT_EQ(netmail.chain[0].destination, (squish_reader::Address{2, 5020, 1, 3}));
  EXPECT_EQ(netmail.chain[0].attributes & 0xFFFF, 0x0101u);  // PVT LOC

  // And through VELLUM.DLL, as another program of the node would.
  ExpectTwoAnnouncements(node_.Path("squish/files"), "ES", node_.Path("squish/netmail"), "NS");
  EXPECT_FALSE(node_.Exists("announce/A1.TIC"));

  // A second run adds to the bases it created.
  Tossed("A2.TIC", "alpha", "THREE.ZIP", 30, "2:5020/1");
  ASSERT_EQ(node_.Run({"ANNOUNCE"}).exit_code, 0);
  const squish_reader::Base more = squish_reader::ReadBase(node_.Path("squish/FILES"));
  EXPECT_TRUE(more.problems.empty()) << squish_reader::Problems(more);
  ASSERT_EQ(more.chain.size(), 2u);
  EXPECT_EQ(more.chain[1].uid, 2u);
  EXPECT_EQ(ReadBase(node_, node_.Path("squish/files"), "ES").size(), 2u);
}

struct SortCase {
  const char* setting;  // ANNOUNCESORT, nullptr for none
  Lines files;          // expected order; empty: the reverse of the directory's order
};

TEST_F(AnnounceE2eTest, AnnounceSortOrdersTheFiles) {
  const SortCase cases[] = {
      {"AREA", {"A.ZIP", "B.ZIP", "D.ZIP", "c.zip"}},
      {"FILE", {"A.ZIP", "B.ZIP", "c.zip", "D.ZIP"}},  // compared as the reader upper-cases them
      {"FROM", {"c.zip", "D.ZIP", "A.ZIP", "B.ZIP"}},
      {"ORIGIN", {"D.ZIP", "c.zip", "B.ZIP", "A.ZIP"}},
      {"SIZE", {"D.ZIP", "c.zip", "A.ZIP", "B.ZIP"}},
      {"DATE", {"c.zip", "A.ZIP", "D.ZIP", "B.ZIP"}},
      {"size then more words", {"D.ZIP", "c.zip", "A.ZIP", "B.ZIP"}},
      {nullptr, {}},
      {"NAME", {}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "(none)" : c.setting);
    Lines config = {"ANNOUNCE T" + node_.Path("TEXT.TXT") + " 2:5020/999"};
    if (c.setting != nullptr) config.push_back(std::string("ANNOUNCESORT ") + c.setting);
    WriteConfig(config);
    Tossed("1.TIC", "beta", "B.ZIP", 400, "2:5020/4", "", "2:5020/7");
    Tossed("2.TIC", "alpha", "A.ZIP", 300, "2:5020/3", "", "3:1/1");
    Tossed("3.TIC", "delta", "c.zip", 200, "1:1/1", "", "2:5020/6");  // no such fileecho
    Tossed("4.TIC", "charlie", "D.ZIP", 100, "2:5020/2.1", "", "1:2/3");
    const int64_t times[] = {400, 200, 100, 300};
    for (int i = 0; i < 4; ++i) {
      const std::string tic = node_.Path("announce/" + std::to_string(i + 1) + ".TIC");
      ASSERT_TRUE(platform::SetFileTime(tic, 1700000000 + times[i]));
    }
    Lines expected = c.files;
    if (expected.empty()) {
      // The order in which a directory listing of a fresh process meets the TICs.
      const std::map<std::string, std::string> file_of = {
          {"1.TIC", "B.ZIP"}, {"2.TIC", "A.ZIP"}, {"3.TIC", "c.zip"}, {"4.TIC", "D.ZIP"}};
      for (const auto& entry : std::filesystem::directory_iterator(node_.Path("announce"))) {
        const std::string name = entry.path().filename().string();
        if (file_of.count(name) != 0) expected.insert(expected.begin(), file_of.at(name));
      }
    }
    std::filesystem::remove(node_.Path("TEXT.TXT"));
    const RunResult result = node_.Run({"ANNOUNCE"});
    ASSERT_EQ(result.exit_code, 0) << result.console;
    const std::vector<Lines> messages = TextBaseItems("TEXT.TXT");
    ASSERT_EQ(messages.size(), 1u) << node_.ReadFile("TEXT.TXT");
    Lines files;
    for (const std::string& item : messages[0]) {
      std::string file = item.substr(item.find(' ') + 1);
      file = file.substr(0, file.find(' '));
      files.push_back(file == "C.ZIP" ? "c.zip" : file);
    }
    EXPECT_EQ(files, expected);
  }
}

TEST_F(AnnounceE2eTest, EachDefinitionAnnouncesTheGroupsItCovers) {
  // Definitions A, AB, "*" and C, each into its own text base.
  WriteConfig({"ANNOUNCE T" + node_.Path("A.TXT") + " 2:5020/999 A",
               "ANNOUNCE T" + node_.Path("AB.TXT") + " 2:5020/999 AB",
               "ANNOUNCE T" + node_.Path("ALL.TXT") + " 2:5020/999",
               "ANNOUNCE T" + node_.Path("C.TXT") + " 2:5020/999 C", "ANNOUNCESORT FILE"});
  Tossed("1.TIC", "alpha", "A.ZIP", 1, "2:5020/1");
  Tossed("2.TIC", "beta", "B.ZIP", 2, "2:5020/1");
  Tossed("3.TIC", "gone", "G.ZIP", 3, "2:5020/1");  // its fileecho is no longer configured
  const RunResult result = node_.Run({"ANNOUNCE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  const std::pair<const char*, Lines> cases[] = {
      {"A.TXT", {"ALPHA A.ZIP 1 2:5020/1.0 "}},
      {"AB.TXT", {"ALPHA A.ZIP 1 2:5020/1.0 ", "BETA B.ZIP 2 2:5020/1.0 "}},
      {"ALL.TXT",
       {"ALPHA A.ZIP 1 2:5020/1.0 ", "BETA B.ZIP 2 2:5020/1.0 ", "GONE G.ZIP 3 2:5020/1.0 "}},
  };
  for (const auto& [base, items] : cases) {
    const std::vector<Lines> messages = TextBaseItems(base);
    ASSERT_EQ(messages.size(), 1u) << base;
    EXPECT_EQ(messages[0], items) << base;
  }
  EXPECT_FALSE(node_.Exists("C.TXT"));
  EXPECT_NE(FindLine(result.log, "i STAMP  No Announce-tics for this group"), -1);
}

TEST_F(AnnounceE2eTest, ABaseThatCannotBeWrittenGetsItsAnnouncementOnceItCan) {
  // A file stands where the JAM base's folder must be, so that no base can be created there.
  node_.WriteFile("blocked", "in the way");
  WriteConfig({"ANNOUNCE J" + node_.Path("blocked/files") + " 2:5020/999",
               "ANNOUNCE F" + node_.Path("netmail") + " 2:5020/999 * 2:5020/1",
               "ANNOUNCESORT FILE"});
  Tossed("1.TIC", "alpha", "ONE.ZIP", 10, "2:5020/1");
  const RunResult failed = node_.Run({"ANNOUNCE"});
  ASSERT_EQ(failed.exit_code, 0) << failed.console;
  EXPECT_NE(failed.console.find("[ FAILED ]"), std::string::npos) << failed.console;
  EXPECT_NE(FindLine(failed.log, "! STAMP  Cannot post message. Error #"), -1);
  EXPECT_NE(FindLine(failed.log, "kept for the next run (1 files)"), -1);
  EXPECT_FALSE(node_.Exists("announce/1.TIC"));
  EXPECT_TRUE(node_.Exists("announce/PENDING/1.TIC"));
  ASSERT_EQ(ReadBase(node_, node_.Path("netmail"), "NF").size(), 1u);

  // The sysop makes room for the base; a new file has arrived meanwhile.
  std::filesystem::remove(node_.Path("blocked"));
  std::filesystem::create_directories(node_.Path("blocked"));
  Tossed("2.TIC", "beta", "TWO.ZIP", 20, "2:5020/1");
  const RunResult posted = node_.Run({"ANNOUNCE"});
  ASSERT_EQ(posted.exit_code, 0) << posted.console;
  EXPECT_NE(FindLine(posted.log, "* STAMP  1 of them held since a post failed"), -1);
  const std::vector<ReadMessage> echo = ReadBase(node_, node_.Path("blocked/files"), "EJ");
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_EQ(Text(echo[0]), (Lines{"New files", "item ALPHA ONE.ZIP 10 2:5020/1.0 ",
                                  "item BETA TWO.ZIP 20 2:5020/1.0 ", "End of 2:5020/999.0"}));
  // The netmail got ONE.ZIP in the first run and only TWO.ZIP now.
  const std::vector<ReadMessage> netmail = ReadBase(node_, node_.Path("netmail"), "NF");
  ASSERT_EQ(netmail.size(), 2u);
  EXPECT_EQ(Text(netmail[1]),
            (Lines{"New files", "item BETA TWO.ZIP 20 2:5020/1.0 ", "End of 2:5020/999.0"}));
  EXPECT_FALSE(node_.Exists("announce/PENDING"));
  EXPECT_FALSE(node_.Exists("announce/2.TIC"));
}

// CRC-32 (ISO 3309) of `data`, as a TIC's Crc line gives it.
std::string Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08X", crc ^ 0xFFFFFFFFu);
  return text;
}

TEST_F(AnnounceE2eTest, WhatTheTossStoredIsAnnouncedByTheNextRun) {
  std::filesystem::create_directories(node_.Path("jam"));
  WriteConfig({"NODE 2:5020/1 SECRET \"Uplink Sysop\"", "NODE 2:5020/2 OTHER",
               "ANNOUNCE J" + node_.Path("jam/files") + " 2:5020/999 A",
               "ANNOUNCE F" + node_.Path("netmail") + " 2:5020/999 * 2:5020/1",
               "ANNOUNCESORT FILE"});
  // WriteConfig's fileechos have no links: the toss needs the uplink linked to ALPHA.
  std::string config = node_.ReadFile("TESSERA.CFG");
  const std::string path_line = "PATH " + node_.Path("files/alpha") + "\r\n";
  config.insert(config.find(path_line) + path_line.size(), "LINKS 2:5020/1 2:5020/2\r\n");
  node_.WriteFile("TESSERA.CFG", config);
  std::filesystem::create_directories(node_.Path("files/alpha"));
  const std::string data(5000, 'd');
  node_.WriteFile("inbound/NEWS.ZIP", data);
  node_.WriteFile("inbound/UP000001.TIC",
                  "Area ALPHA\r\nOrigin 2:5020/1\r\nFrom 2:5020/1\r\nFile NEWS.ZIP\r\nSize 5000\r\n"
                  "Desc News of the week\r\nCrc " +
                      Crc32(data) +
                      "\r\nPath 2:5020/1 1700000000 Tue Nov 14 22:13:20 2023\r\n"
                      "Seenby 2:5020/1\r\nPw SECRET\r\n");
  const RunResult tossed = node_.Run({"TOSS"});
  ASSERT_EQ(tossed.exit_code, 0) << tossed.console;
  ASSERT_TRUE(node_.Exists("files/alpha/NEWS.ZIP")) << node_.ReadFile("log/tessera.log");
  ASSERT_FALSE(node_.Exists("inbound/UP000001.TIC"));

  const RunResult announced = node_.Run({"ANNOUNCE"});
  ASSERT_EQ(announced.exit_code, 0) << announced.console;
  EXPECT_NE(FindLine(announced.log, "* STAMP  Found 1 tic files for announce"), -1);
  const Lines expected = {"New files", "item ALPHA NEWS.ZIP 5000 2:5020/1.0 News of the week",
                          "End of 2:5020/999.0"};
  const std::vector<ReadMessage> echo = ReadBase(node_, node_.Path("jam/files"), "EJ");
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_EQ(Text(echo[0]), expected);
  const std::vector<ReadMessage> netmail = ReadBase(node_, node_.Path("netmail"), "NF");
  ASSERT_EQ(netmail.size(), 1u);
  EXPECT_EQ(Text(netmail[0]), expected);
  std::vector<platform::DirEntry> left;
  ASSERT_TRUE(platform::FindFiles(node_.Path("announce"), "*.TIC", &left));
  EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace tessera::tests
