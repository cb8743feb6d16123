// break_flag_test.cc -- the break switches change the platform flag and say so in the log.
#include "shell/break_flag.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/signals.h"
#include "shell/log.h"
#include "support/log_sink.h"
#include "tessera/plugin.h"

namespace tessera::shell {
namespace {

TEST(BreakFlagTest, SwitchesAreLoggedWithMarkD) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("shell_break_test_" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "tessera.log").string();
  TsString255 marks = {1, 'D'};
  TheLog().SetMarks(marks);
  ASSERT_TRUE(TheLog().Open("P", path));
  RouteSupportLogToTheLog();

  DisableBreak();
  EXPECT_FALSE(platform::BreakEnabled());
  support::Log('D', "from support");
  RestoreBreak();
  EXPECT_TRUE(platform::BreakEnabled());
  TheLog().Close();
  TheLog().SetMarks(nullptr);
  support::SetLogSink(nullptr);

  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(path, &contents));
  const std::size_t disabled = contents.find("  Ctrl-Break disabled.\r\n");
  const std::size_t support_line = contents.find("  from support\r\n");
  const std::size_t restored = contents.find("  Ctrl-Break restored.\r\n");
  ASSERT_NE(disabled, std::string::npos);
  ASSERT_NE(restored, std::string::npos);
  ASSERT_NE(support_line, std::string::npos);
  EXPECT_EQ(contents.substr(contents.rfind("\r\n", disabled) + 2, 1), "D");
  EXPECT_LT(disabled, support_line);
  EXPECT_LT(support_line, restored);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessera::shell
