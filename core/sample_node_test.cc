// sample_node_test.cc -- the sample node of examples/node stays a valid configuration.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core_host_test_support.h"

namespace tessera::core::testing {
namespace {

// Runs with the node directory as the current directory, as its relative paths expect.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(SampleNode, ReadsWithoutErrors) {
  ScratchHome home;
  std::filesystem::copy(std::string(TESSERA_SOURCE_DIR) + "/examples/node", home.path(),
                        std::filesystem::copy_options::recursive);
  // CORE.DLL is loaded first: under Wine the build's folder is a path from the root, which
  // names the current folder's drive.
  CoreHost host;
  CurrentDirectory inside(home.path());
  ASSERT_EQ(host.Read(home.path()), 1);
  host.Parse();
  for (const std::string& line : CoreHost::LogLines()) {
    EXPECT_TRUE(line[0] != '!' && line[0] != '?') << line;
  }
  EXPECT_TRUE(CoreHost::ConsoleLines().empty());
  const TsSetup& setup = host.setup();
  EXPECT_EQ(Or(setup.mailer_mode), "binkley");
  EXPECT_EQ(support::ListCount(setup.links), 3);
  EXPECT_EQ(support::ListCount(setup.uplinks), 1);
  ASSERT_EQ(support::ListCount(setup.fileechos), 4);
  EXPECT_EQ(+(Item<TsFileecho>(setup.fileechos, 2)->flags.passthrough), 1);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(setup.fileechos, 0)->subscriptions), 3);
  EXPECT_TRUE(platform::DirectoryExists(home.File("files/sample.soft")));
  EXPECT_TRUE(platform::DirectoryExists(home.File("plugins/win32")));
}

}  // namespace
}  // namespace tessera::core::testing
