// plugin_entry_test.cc -- identification, logging through the service entry, base types
// that are refused, text bases, and who frees what in a handle.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/vellum/msgid_serials.h"
#include "plugins/vellum/test_handle.h"
#include "support/test_helpers.h"
#include "support/text.h"

namespace tessera::vellum {
namespace {

using support::testing::TempDir;
using testing::TestHandle;

std::vector<std::string>& ServiceLog() {
  static std::vector<std::string> lines;
  return lines;
}

int32_t TS_CALL RecordingService(const char*, const char* text2, int32_t, int32_t, int32_t code) {
  if (code == TS_SERVICE_LOG) ServiceLog().push_back(text2);
  return 0;
}

TEST(PluginEntryTest, IdAcceptsTheHostVersion) {
  TsLibraryInfo info{};
  EXPECT_EQ(id(&info), &info);
  EXPECT_STREQ(info.name, "Vellum message bases");
  EXPECT_LE(info.lowest_host, TS_HOST_VERSION);
  EXPECT_GE(info.highest_host, TS_HOST_VERSION);
}

TEST(PluginEntryTest, UnknownTypesAreRefusedWithALogLine) {
  ServiceLog().clear();
  vinit(RecordingService);
  TempDir dir;
  TestHandle unknown(dir / "area", "NH");
  unknown.Header("Tessera", "2:5020/1", "All", "2:5020/2", "s", "PVT LOC");
  EXPECT_EQ(vellum_postmessage(unknown.get()), 1);
  EXPECT_EQ(ServiceLog().back(),
            "!VELLUM.DLL: Unknown message base type \"NH\" for " + (dir / "area"));
  TestHandle nowhere("", "NF");
  nowhere.Header("Tessera", "2:5020/1", "All", "2:5020/2", "s", "PVT LOC");
  EXPECT_EQ(vellum_postmessage(nowhere.get()), 2);
  EXPECT_EQ(ServiceLog().back(), "!VELLUM.DLL: Cannot post: no message base path given");
  std::size_t logged = ServiceLog().size();
  EXPECT_EQ(vellum_readmessage(nowhere.get()), 5);  // an unconfigured area ends the scan quietly
  EXPECT_EQ(ServiceLog().size(), logged);
  vinit(nullptr);
}

TEST(PluginEntryTest, TextBaseAppendsHeaderLinesAndBody) {
  TempDir dir;
  std::string file = dir / "announce.txt";
  for (const char* subject : {"first", "second"}) {
    TestHandle post(file, "ET");
    post.Header("Tessera", "2:5020/1", "All", "", subject, "PVT LOC")
        .Body({"\x01"
               "MSGID: x",
               "FILE.ZIP", ""});
    ASSERT_EQ(vellum_postmessage(post.get()), 0);
  }
  std::string text = TempDir::Read(file);
  std::string entry_start = std::string(79, '=') +
                            "\r\nFrom   : Tessera (2:5020/1)\r\nTo     : All\r\n"
                            "Subject: first\r\nDate   : ";
  EXPECT_TRUE(text.starts_with(entry_start)) << text;
  EXPECT_NE(text.find(std::string(79, '-') + "\r\nFILE.ZIP\r\n\r\n\r\n" + std::string(79, '=')),
            std::string::npos);
  EXPECT_NE(text.find("Subject: second\r\n"), std::string::npos);
  EXPECT_EQ(text.find("MSGID"), std::string::npos);
  TestHandle read(file, "ET");
  EXPECT_EQ(vellum_readmessage(read.get()), 5);
}

TEST(PluginEntryTest, ReadsReleaseWhatEarlierReadsLeft) {
  TempDir dir;
  TestHandle post(dir.path(), "NF");
  post.Header("Tessera", "2:5020/1", "Sysop", "2:5020/2", "s", "PVT LOC").Body({"x"});
  ASSERT_EQ(vellum_postmessage(post.get()), 0);
  ASSERT_EQ(vellum_postmessage(post.get()), 0);

  // The scan loop: a read, a header read, a read without dispose between them; the
  // sanitizer build finds any leak or double free here.
  TestHandle scan(dir.path(), "NF");
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  scan->number = 3;
  ASSERT_EQ(vellum_readheader(scan.get()), 0);
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  char* own = scan.Keep("mine");
  scan->subject = own;
  vellum_disposemessage(scan.get());
  EXPECT_EQ(testing::Value(scan->from_name), nullptr);
  EXPECT_EQ(testing::Value(scan->body), nullptr);
  EXPECT_EQ(testing::Value(scan->subject), own);
  EXPECT_NE(testing::Value(scan->directory), nullptr);
  vellum_disposemessage(scan.get());  // a second dispose has nothing left to free
  scan->number = 4;
  EXPECT_EQ(vellum_readheader(scan.get()), 5);
}

// The serial of the MSGID of the first message in `base`.
std::string FirstMsgidSerial(const std::string& base, const char* type) {
  TestHandle read(base, type);
  if (vellum_readmessage(read.get()) != 0 || read->body == nullptr) return {};
  for (int32_t i = 0; i < read->body->count; ++i) {
    std::string line = static_cast<const char*>(read->body->items[i]);
    if (line.starts_with("\x01MSGID: ")) return line.substr(line.rfind(' ') + 1);
  }
  return {};
}

TEST(PluginEntryTest, BeforeworkKeepsTheMsgidSerialsInTheHomeDirectory) {
  TempDir home;
  // An earlier run that gave serials ahead of the clock left its block end behind.
  const std::string ahead = support::Hex8(SerialClock() + 100000);
  home.Write("MSGID.DAT", ahead + "\r\n");
  TsSetup setup{};
  std::string home_path = home.path();
  setup.home = home_path.data();
  beforework(&setup, nullptr);
  for (const char* type : {"NF", "EJ"}) {
    TestHandle post(home / type, type);
    post.Header("Tessera", "2:5020/1", "Sysop", type[0] == 'N' ? "2:5020/2" : "", "s", "PVT LOC")
        .Body({"x"});
    ASSERT_EQ(vellum_postmessage(post.get()), 0);
  }
  EXPECT_EQ(FirstMsgidSerial(home / "NF", "NF"), ahead);
  std::string second = FirstMsgidSerial(home / "EJ", "EJ");
  EXPECT_EQ(std::stoul(second, nullptr, 16), std::stoul(ahead, nullptr, 16) + 1);
  EXPECT_EQ(
      TempDir::Read(home / "MSGID.DAT"),
      support::Hex8(static_cast<uint32_t>(std::stoul(ahead, nullptr, 16)) + kSerialBlock) + "\r\n");
  TsSetup no_home{};
  beforework(&no_home, nullptr);  // the other tests keep no file
}

void PostRequest(const std::string& base, const char* type, const std::string& subject) {
  TestHandle post(base, type);
  post.Header("Link", "2:5020/2", "Tessera", "2:5020/1", subject, "PVT").Body({"%LIST"});
  ASSERT_EQ(vellum_postmessage(post.get()), 0);
}

struct Seen {
  int32_t number;
  std::string subject;
  bool received;
};

// The robot's walk: read, handle (requests "keep*" are marked received by a kill and a
// post anew, the others killed), dispose when a body is there, step over gaps by header.
std::vector<Seen> Scan(const std::string& base, const char* type) {
  std::vector<Seen> seen;
  TestHandle scan(base, type);
  scan->number = 0;
  int32_t status = vellum_readmessage(scan.get());
  while (status != 5 && seen.size() < 20) {
    std::string attributes = TestHandle::Text(scan->attributes);
    seen.push_back({scan->number, TestHandle::Text(scan->subject),
                    attributes.find("RCV") != std::string::npos});
    if (!seen.back().received) {
      vellum_killmessage(scan.get());
      if (seen.back().subject.starts_with("keep")) {
        scan->attributes = scan.Keep(attributes + " RCV");
        EXPECT_EQ(vellum_postmessage(scan.get()), 0);
      }
    }
    if (scan->body != nullptr) vellum_disposemessage(scan.get());
    scan->number = scan->number + 1;
    status = vellum_readheader(scan.get());
    while (status == 4) {
      scan->number = scan->number + 1;
      status = vellum_readheader(scan.get());
    }
    status = vellum_readmessage(scan.get());
  }
  return seen;
}

TEST(PluginEntryTest, ScanMeetsEveryRequestOnceAndEnds) {
  for (const char* type : {"NF", "NJ"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    std::string base = dir / "netmail";
    for (const char* subject : {"keep1", "gone", "kill", "keep2", "keep3"})
      PostRequest(base, type, subject);
    {
      TestHandle gap(base, type);
      gap->number = std::string(type) == "NF" ? 3 : 2;  // the second request: a gap
      vellum_killmessage(gap.get());
    }
    std::vector<Seen> first = Scan(base, type);
    std::vector<std::string> handled;
    for (const Seen& each : first)
      if (!each.received) handled.push_back(each.subject);
    EXPECT_EQ(handled, (std::vector<std::string>{"keep1", "kill", "keep2", "keep3"}));
    if (std::string(type) == "NF") {
      // Written anew under their own numbers, the kept requests are not met twice.
      ASSERT_EQ(first.size(), 4u);
      EXPECT_EQ(first[0].number, 2);
      EXPECT_EQ(first[3].number, 6);
    }
    // The next scan finds the kept requests, all received, and nothing else.
    std::vector<Seen> second = Scan(base, type);
    ASSERT_EQ(second.size(), 3u);
    for (const Seen& each : second) EXPECT_TRUE(each.received) << each.subject;
  }
}

TEST(PluginEntryTest, OnlyThePostRightAfterAKillTakesTheKilledNumber) {
  TempDir dir;
  for (const char* subject : {"one", "two", "three"}) PostRequest(dir.path(), "NF", subject);
  TestHandle scan(dir.path(), "NF");
  scan->number = 2;
  ASSERT_EQ(vellum_readmessage(scan.get()), 0);
  vellum_killmessage(scan.get());
  PostRequest(dir.path(), "NF", "reply");  // another handle: the next free number
  scan->number = 3;
  EXPECT_EQ(vellum_readheader(scan.get()), 0);
  scan->number = 2;
  ASSERT_EQ(vellum_postmessage(scan.get()), 0);  // the kill was forgotten by the read
  EXPECT_FALSE(std::filesystem::exists(dir / "2.msg"));
  EXPECT_TRUE(std::filesystem::exists(dir / "5.msg"));
  EXPECT_TRUE(std::filesystem::exists(dir / "6.msg"));
}

}  // namespace
}  // namespace tessera::vellum
