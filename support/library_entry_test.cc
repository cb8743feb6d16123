#include "support/library_entry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_sink.h"

namespace tessera::support {
namespace {

std::vector<std::string> g_calls;

int32_t TS_CALL Recorder(const char*, const char* text2, int32_t, int32_t, int32_t code) {
  g_calls.push_back(std::to_string(code) + ":" + (text2 == nullptr ? "" : text2));
  return 0;
}

TEST(LibraryEntryTest, LogLinesReachTheServiceEntryAsCode20WithTheirMark) {
  g_calls.clear();
  RouteLogToService(Recorder);
  Log('!', "Bad thing");
  Log(' ', "");
  RouteLogToService(nullptr);
  Log('*', "dropped");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"20:!Bad thing", "20: "}));
}

TEST(LibraryEntryTest, InfoRecordNamesTheLibraryAndItsHostRange) {
  char name[] = "Test";
  char notice[] = "Notice";
  TsLibraryInfo info{};
  EXPECT_EQ(FillLibraryInfo(&info, name, notice, 41425, 41430), &info);
  EXPECT_STREQ(info.name, "Test");
  EXPECT_STREQ(info.notice, "Notice");
  EXPECT_EQ(info.lowest_host, 41425);
  EXPECT_EQ(info.highest_host, 41430);
}

}  // namespace
}  // namespace tessera::support
