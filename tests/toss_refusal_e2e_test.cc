// toss_refusal_e2e_test.cc -- tessera TOSS refuses a TIC for each reason once: the TIC and
// its file in the bad directory, its reason line, its entry in BADTICS.LOG.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/toss_node.h"

namespace tessera::tests {
namespace {

// One refused TIC. Names are in upper case, as they appear in the bad directory and the report,
// and `file` also serves as the contents of that file.
struct Refusal {
  std::string tic, file;
  std::vector<std::string> lines;  // what differs from a good TIC
  std::string reason_line;         // regular expression of the last line; empty: none added
  std::string report;              // the entry's reason; empty: no entry
  bool file_there = true;
};

TEST(TossRefusalE2eTest, EachVerdictOnce) {
  // Each row departs from a good TIC so that only the intended check fails. Links 77 and 1 have no
  // password, hence the empty "Pw "; 77 is a known node but not a link of FIDO.FILES, while 88 is
  // not configured at all; 1 lacks the +R that lets 58 replace files.
  const std::vector<Refusal> refusals = {
      {"UNKNOWN.TIC", "UNKNOWN.ZIP", {"Area NOWHERE"}, "", ""},
      {"NOTLINK.TIC",
       "NOTLINK.ZIP",
       {"From 2:5020/77", "Pw "},
       "Reason: Link \\(2:5020/77\\.0\\) don't have connect on this fileecho  [0-9]+",
       "#S01: Security Violation (2:5020/77.0)"},
      {"PASSWORD.TIC",
       "PASSWORD.ZIP",
       {"Pw wrong"},
       "Reason: Bad password from 2:5020/58\\.0  [0-9]+",
       "#S04: Security Violation (2:5020/58.0)"},
      {"SECURITY.TIC",
       "SECURITY.ZIP",
       {"Area SECURE"},
       "Reason: Uplink \\(2:5020/58\\.0\\) have too small send security  [0-9]+",
       "#S03: Security Violation (2:5020/58.0)"},
      {"CRC.TIC",
       "CRC.ZIP",
       {"Crc 00000000"},
       "Reason: Bad crc code from 2:5020/58\\.0  [0-9]+",
       "#S05: Security Violation (2:5020/58.0)"},
      {"REPLACE.TIC",
       "REPLACE.ZIP",
       {"From 2:5020/1", "Pw ", "Replaces OLD.ZIP"},
       "Reason: Replace error!  [0-9]+",
       "#S08: Security Violation (2:5020/1.0)"},
      {"STRANGER.TIC", "STRANGER.ZIP", {"From 2:5020/88"}, "", "Unknown?! (2:5020/88.0)"},
      {"MISSING.TIC", "MISSING.ZIP", {}, "", "Unknown?! (2:5020/58.0)", false},
  };
  TossNode toss;
  toss.Config({"NODE 2:5020/77", "FECHOAREA SECURE", "PATH " + toss.node().Path("files/secure"),
               "FLAGS -S000010", "LINKS 2:5020/58"});
  // Must be in place before the toss: the head and foot frame the report, and the item line is
  // written once per reported TIC.
  toss.node().WriteFile("tpl/BADTICS.TPL",
                        "@headBad TICs\r\n@item@ticname@ @reason@\r\n@footEnd\r\n");
  for (const Refusal& refusal : refusals) {
    // All eight wait in the inbound together, so one run must tell them apart.
    toss.Tic(refusal.tic, refusal.file, refusal.file_there ? refusal.file : "", refusal.lines);
  }
  const RunResult result = toss.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;

  EXPECT_EQ(toss.Names("inbound"), std::vector<std::string>{});
  std::vector<std::string> entries;
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.tic);
    EXPECT_EQ(toss.node().ReadFile("bad/" + refusal.file), refusal.file_there ? refusal.file : "");
    const std::string moved = toss.node().ReadFile("bad/" + refusal.tic);
    // Starting at size - 3 skips the closing CR LF at size - 2. For "A\r\nPw x\r\n", 9 bytes, the
    // search from 6 finds the break at 1, and the last line starts at 3.
    const std::string last = moved.substr(moved.rfind("\r\n", moved.size() - 3) + 2);
    if (refusal.reason_line.empty()) {
      // Nothing was added, so the Pw line that Tic writes last is still last. This holds only
      // while such a row adds no new keyword, which would land after Pw.
      EXPECT_TRUE(last.starts_with("Pw ")) << moved;
    } else {
      EXPECT_TRUE(std::regex_match(last, std::regex(refusal.reason_line + "\r\n"))) << last;
    }
    if (!refusal.report.empty()) entries.push_back(refusal.tic + " " + refusal.report);
  }
  const std::string log = toss.node().ReadFile("log/BADTICS.LOG");
  ASSERT_TRUE(log.starts_with("Bad TICs\r\n")) << log;
  ASSERT_TRUE(log.ends_with("\r\nEnd\r\n")) << log;
  std::vector<std::string> items;
  std::size_t start = log.find("\r\n") + 2;
  // The foot "End\r\n" is 5 bytes, so the loop ends just before it. The two assertions above
  // ensure that every line searched here has its CR LF.
  while (start < log.size() - 5) {
    const std::size_t end = log.find("\r\n", start);
    items.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  // Sorted on both sides, so the order in which the TICs were tossed does not matter.
  std::sort(items.begin(), items.end());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(items, entries);
  // Eight are counted but seven reported: UNKNOWN.TIC goes to the bad directory without an entry.
  EXPECT_NE(FindLine(result.log, "I STAMP    0008 bad file(s);"), -1);
  EXPECT_EQ(toss.Names("outbound"), std::vector<std::string>{});

  // A later report appends its items only.
  toss.Tic("AGAIN.TIC", "AGAIN.ZIP", "AGAIN.ZIP", {"Pw wrong"});
  toss.Toss();
  // The new item follows the old foot directly, with neither head nor foot written again.
  EXPECT_TRUE(toss.node()
                  .ReadFile("log/BADTICS.LOG")
                  .ends_with("\r\nEnd\r\nAGAIN.TIC #S04: Security Violation (2:5020/58.0)\r\n"));
}

}  // namespace
}  // namespace tessera::tests
