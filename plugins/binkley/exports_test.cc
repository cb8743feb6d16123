// exports_test.cc -- the exports of BINKLEY.DLL on the request record, as the program calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/test_helpers.h"
#include "tessera/plugin.h"

extern "C" {
TsLibraryInfo* TS_CALL id(TsLibraryInfo* info);
void TS_CALL vinit(TsService service);
void TS_CALL beforework(TsSetup* setup, TsList* lines);
void TS_CALL afterwork(TsSetup* setup, TsList* lines);
void TS_CALL aftertoss(TsSetup* setup, TsList* lines);
void TS_CALL toss_beforetic(TsTossStatus* status, TsSetup* setup, TsList* lines);
void TS_CALL toss_aftertic(TsTossStatus* status, TsSetup* setup, TsList* lines);
char* TS_CALL binkley_getdirectory(TsMailerRequest* request);
void TS_CALL binkley_addtoqueue(TsMailerRequest* request);
uint8_t TS_CALL binkley_purge(TsMailerRequest* request);
}

namespace {

using tessera::support::testing::Native;
using tessera::support::testing::TempDir;

std::vector<std::string>& ServiceLog() {
  static std::vector<std::string> lines;
  return lines;
}

int32_t TS_CALL RecordingService(const char*, const char* text2, int32_t, int32_t, int32_t code) {
  if (code == TS_SERVICE_LOG) ServiceLog().push_back(text2);
  return 0;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class ExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLog().clear();
    vinit(RecordingService);
    std::filesystem::create_directories(outbound_);
    StartRun(0);
  }
  void TearDown() override { afterwork(&setup_, nullptr); }

  void StartRun(char default_flavour) {
    setup_ = TsSetup{};
    setup_.home = home_.data();
    setup_.outbound = outbound_.data();
    setup_.main_zone = 2;
    setup_.default_route_flavour = default_flavour;
    beforework(&setup_, nullptr);
  }

  // A request as the toss fills it for a queue call.
  TsMailerRequest Request(uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                          char action = 'N', const std::string* file = nullptr) {
    TsMailerRequest request{};
    request.home = home_.data();
    request.outbound = outbound_.data();
    request.main_zone = 2;
    request.link.zone = zone;
    request.link.net = net;
    request.link.node = node;
    request.link.point = point;
    request.action = action;
    if (file != nullptr) {
      file_text_ = *file;
      request.file = file_text_.data();
    }
    return request;
  }

  std::string Directory(TsMailerRequest request) {
    char* directory = binkley_getdirectory(&request);
    return directory == nullptr ? "" : directory;  // the plug-in keeps its answer
  }

  void Queue(TsMailerRequest request) { binkley_addtoqueue(&request); }

  bool Purge(const std::string& directory, const std::string& file) {
    TsMailerRequest request{};
    std::string directory_text = directory, file_text = file;
    request.home = home_.data();
    request.outbound = directory_text.data();
    request.file = file_text.data();
    return binkley_purge(&request) != 0;
  }

  TempDir dir_;
  std::string home_ = dir_.path();
  std::string outbound_ = dir_ / "outbound";
  std::string file_text_;
  TsSetup setup_{};
};

TEST_F(ExportsTest, IdentifiesForTheHostVersion) {
  TsLibraryInfo info{};
  EXPECT_EQ(id(&info), &info);
  EXPECT_STREQ(info.name, "BSO outbound");
  EXPECT_LE(info.lowest_host, TS_HOST_VERSION);
  EXPECT_GE(info.highest_host, TS_HOST_VERSION);
}

TEST_F(ExportsTest, DirectoriesAreCreatedInLowerCase) {
  EXPECT_EQ(Directory(Request(2, 5020, 52, 0)), outbound_);
  EXPECT_EQ(Directory(Request(1, 123, 45, 0)), outbound_ + ".001");
  EXPECT_EQ(Directory(Request(2, 5020, 52, 3)), outbound_ + Native("/139c0034.pnt"));
  EXPECT_EQ(Directory(Request(3, 1, 2, 1)), outbound_ + Native(".003/00010002.pnt"));
  EXPECT_TRUE(std::filesystem::is_directory(outbound_ + ".001"));
  EXPECT_TRUE(std::filesystem::is_directory(outbound_ + Native(".003/00010002.pnt")));
}

TEST_F(ExportsTest, ExistingDirectoryKeepsItsSpelling) {
  std::filesystem::create_directories(outbound_ + ".001");
  std::string upper = dir_ / "OUTBOUND";
  TsMailerRequest request = Request(1, 123, 45, 0);
  request.outbound = upper.data();  // the configuration upper-cases paths
  EXPECT_EQ(Directory(request), outbound_ + ".001");
}

TEST_F(ExportsTest, QueueWritesTheRealPathWithTheFlavour) {
  std::string data = dir_.Write("files/Data.Zip", "data");
  std::string tic = dir_.Write("outbound/ab12cd34.tic", "tic");
  std::string data_upper = dir_ / "FILES/DATA.ZIP";
  std::string tic_upper = dir_ / "OUTBOUND/AB12CD34.TIC";

  Queue(Request(2, 5020, 52, 0, 'N', &data_upper));  // default flavour: hold
  Queue(Request(2, 5020, 52, 0, 'K', &tic_upper));
  EXPECT_EQ(TempDir::Read(outbound_ + Native("/139c0034.hlo")), data + "\r\n^" + tic + "\r\n");

  TsMailerRequest crash = Request(2, 5020, 53, 0, 'N', &data);
  crash.link.route_flavour = 'C';  // the link's "&C"
  Queue(crash);
  EXPECT_EQ(TempDir::Read(outbound_ + Native("/139c0035.clo")), data + "\r\n");

  StartRun('D');  // DEFAULTROUTEFLAGS D
  Queue(Request(1, 123, 45, 7, 'N', &data));
  EXPECT_EQ(TempDir::Read(outbound_ + Native(".001/007b002d.pnt/00000007.dlo")), data + "\r\n");
  EXPECT_FALSE(Exists(outbound_ + Native("/139c0034.bsy")));
}

TEST_F(ExportsTest, MissingFileIsNotQueued) {
  std::string missing = dir_ / "files/none.zip";
  Queue(Request(2, 5020, 52, 0, 'N', &missing));
  EXPECT_FALSE(Exists(outbound_ + Native("/139c0034.hlo")));
  ASSERT_FALSE(ServiceLog().empty());
  EXPECT_EQ(ServiceLog().back().substr(0, 14), "!BINKLEY.DLL: ");
}

TEST_F(ExportsTest, NameWithALineEndCannotAddAFlowLine) {
  // Otherwise "a.zip\n^/etc/important" would make the mailer send and delete another file.
  std::string tricky = dir_.Write("files/a.zip\n^x.cfg", "data");
  Queue(Request(2, 5020, 52, 0, 'N', &tricky));
  EXPECT_FALSE(Exists(outbound_ + Native("/139c0034.hlo")));
  EXPECT_FALSE(Exists(home_ + Native("/BINKLEY.SPL")));
  ASSERT_FALSE(ServiceLog().empty());
  EXPECT_EQ(ServiceLog().back().substr(0, 48), "!BINKLEY.DLL: not queued, control characters in ");
}

TEST_F(ExportsTest, BusyLinkIsHeldLoggedAndWrittenByTheNextRun) {
  std::string data = dir_.Write("files/a.zip", "data");
  dir_.Write("outbound/139c0034.bsy", "");
  Queue(Request(2, 5020, 52, 0, 'N', &data));
  EXPECT_FALSE(Exists(outbound_ + Native("/139c0034.hlo")));
  ASSERT_FALSE(ServiceLog().empty());
  EXPECT_EQ(ServiceLog().back(), "*BINKLEY.DLL: link busy, holding " + data + " for " + outbound_ +
                                     Native("/139c0034.hlo"));
  // Still queued as far as the purge is concerned.
  EXPECT_TRUE(Purge(outbound_, data));

  afterwork(&setup_, nullptr);  // still busy: stays held
  EXPECT_FALSE(Exists(outbound_ + Native("/139c0034.hlo")));

  std::filesystem::remove(outbound_ + Native("/139c0034.bsy"));
  StartRun(0);
  EXPECT_EQ(TempDir::Read(outbound_ + Native("/139c0034.hlo")), data + "\r\n");
  EXPECT_FALSE(Exists(home_ + Native("/BINKLEY.SPL")));
}

TEST_F(ExportsTest, PurgeCountsOnlyUnsentLines) {
  std::string a = dir_.Write("files/a.zip", ""), b = dir_.Write("files/b.zip", "");
  std::string c = dir_.Write("files/c.zip", ""), d = dir_.Write("files/d.zip", "");
  dir_.Write("outbound/139c0034.hlo", "~" + a + "\r\n!" + b + "\r\n#" + c + "\n");
  dir_.Write("outbound/139c0035.flo", "@" + d);
  EXPECT_FALSE(Purge(outbound_, a));  // sent
  EXPECT_FALSE(Purge(outbound_, b));  // a comment
  EXPECT_TRUE(Purge(outbound_, c));
  EXPECT_TRUE(Purge(outbound_, d));
  // The purge asks with the upper-cased path; the platform ignores case.
  std::string upper = dir_ / "FILES/C.ZIP";
  EXPECT_TRUE(Purge(outbound_, upper));
  EXPECT_FALSE(Purge(outbound_, dir_ / "files/e.zip"));
}

// Relative fileecho directories count from the current directory: the queue writes the
// absolute path binkd needs, while the purge asks with the relative one.
TEST_F(ExportsTest, PurgeFindsFilesQueuedWithTheirAbsolutePath) {
  dir_.Write("files/r.zip", "");
  dir_.Write("files/s.zip", "");
  dir_.Write("outbound/139c0035.flo", (dir_ / "files/s.zip") + "\r\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  std::string relative = "files/r.zip";
  Queue(Request(2, 5020, 52, 0, 'N', &relative));
  EXPECT_TRUE(Purge(outbound_, "FILES/R.ZIP"));
  EXPECT_TRUE(Purge(outbound_, "FILES/S.ZIP"));
  EXPECT_FALSE(Purge(outbound_, "FILES/T.ZIP"));
  std::filesystem::current_path(before);
}

TEST_F(ExportsTest, PurgeSearchesPointsAndZones) {
  std::string point_file = dir_.Write("files/p.zip", ""), zone_file = dir_.Write("files/z.zip", "");
  std::string zone3_point_file = dir_.Write("files/q.zip", "");
  dir_.Write("outbound/139c0034.pnt/00000003.clo", point_file + "\r\n");
  dir_.Write("outbound.001/007b002d.dlo", zone_file + "\r\n");
  dir_.Write("outbound.003/00010002.pnt/00000001.hlo", "^" + zone3_point_file + "\r\n");

  EXPECT_TRUE(Purge(outbound_, point_file));
  EXPECT_FALSE(Purge(outbound_ + ".001", point_file));
  EXPECT_TRUE(Purge(outbound_ + ".001", zone_file));
  EXPECT_FALSE(Purge(outbound_ + ".003", zone_file));
  EXPECT_TRUE(Purge(outbound_ + ".003", zone3_point_file));
  // The main outbound also covers the zones beside it, so that a zone without an own
  // address of ours never has its files erased while they wait.
  EXPECT_TRUE(Purge(outbound_, zone_file));
  EXPECT_TRUE(Purge(outbound_, zone3_point_file));
}

TEST_F(ExportsTest, PurgeOfAMainOutboundWithADotInItsNameSearchesItsZones) {
  std::string zone_file = dir_.Write("files/z.zip", "");
  dir_.Write("out.bso.001/007b002d.hlo", zone_file + "\r\n");
  std::filesystem::create_directories(dir_ / "out.bso");
  EXPECT_TRUE(Purge(dir_ / "out.bso", zone_file));
  EXPECT_FALSE(Purge(dir_ / "out.bso.002", zone_file));
}

// A link's flag outlives the TIC that took it (it goes a second later, queue_test.cc), and
// goes at the end of the toss and at the end of the run.
TEST_F(ExportsTest, TheEndsOfTheTossAndTheRunLetTheLinksGo) {
  TsTossStatus status{};
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"aftertoss", [&] { aftertoss(&setup_, nullptr); }},
      {"afterwork", [&] { afterwork(&setup_, nullptr); }},
  };
  std::string lines;
  for (const auto& [name, end] : ends) {
    std::string data = dir_.Write("files/" + std::string(name) + ".zip", "data");
    toss_beforetic(&status, &setup_, nullptr);
    Queue(Request(2, 5020, 52, 0, 'N', &data));
    Queue(Request(2, 5020, 53, 0, 'N', &data));
    toss_aftertic(&status, &setup_, nullptr);
    toss_beforetic(&status, &setup_, nullptr);
    lines += data + "\r\n";
    EXPECT_TRUE(Exists(outbound_ + Native("/139c0034.bsy"))) << name;
    EXPECT_TRUE(Exists(outbound_ + Native("/139c0035.bsy"))) << name;
    end();
    EXPECT_FALSE(Exists(outbound_ + Native("/139c0034.bsy"))) << name;
    EXPECT_FALSE(Exists(outbound_ + Native("/139c0035.bsy"))) << name;
  }
  EXPECT_EQ(TempDir::Read(outbound_ + Native("/139c0034.hlo")), lines);
  EXPECT_EQ(TempDir::Read(outbound_ + Native("/139c0035.hlo")), lines);
}

TEST_F(ExportsTest, FlagsOfOursLeftByAKilledRunGoAtTheStartOfTheNext) {
  const std::vector<std::string> ours = {"outbound/139c0034.bsy", "outbound.001/007b002d.bsy",
                                         "outbound/139c0034.pnt/00000003.bsy"};
  for (const std::string& flag : ours) dir_.Write(flag, "Tessera BINKLEY.DLL\r\n");
  dir_.Write("outbound/139c0035.bsy", "12345 binkd\n");
  StartRun(0);
  for (const std::string& flag : ours) {
    EXPECT_FALSE(Exists(dir_ / flag)) << flag;
    EXPECT_NE(
        std::find(ServiceLog().begin(), ServiceLog().end(),
                  "!BINKLEY.DLL: removed busy flag " + (dir_ / flag) + " left by an earlier run"),
        ServiceLog().end())
        << flag;
  }
  EXPECT_TRUE(Exists(outbound_ + Native("/139c0035.bsy")));
}

}  // namespace
