// plugin_entry_test.cc -- identification, logging through the service entry, base types
// that are refused, text bases, and who frees what in a handle.
#include <gtest/gtest.h>

#include "plugins/vellum/test_handle.h"
#include "support/test_helpers.h"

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

TEST(PluginEntryTest, SquishAndUnknownTypesAreRefusedWithALogLine) {
  ServiceLog().clear();
  vinit(RecordingService);
  TempDir dir;
  TestHandle squish(dir / "area", "ES");
  squish.Header("Tessera", "2:5020/1", "All", "", "s", "PVT LOC");
  EXPECT_EQ(vellum_postmessage(squish.get()), 1);
  EXPECT_EQ(vellum_readmessage(squish.get()), 5);
  ASSERT_FALSE(ServiceLog().empty());
  EXPECT_EQ(ServiceLog()[0],
            "!VELLUM.DLL: Squish message bases are not supported (" + (dir / "area") + ")");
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

}  // namespace
}  // namespace tessera::vellum
