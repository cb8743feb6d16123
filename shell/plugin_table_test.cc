// plugin_table_test.cc -- where the plug-in folder comes from.
#include "shell/plugin_table.h"

#include <gtest/gtest.h>

#include "support/list.h"
#include "support/test_helpers.h"

namespace tessera::shell {
namespace {

using support::testing::Native;

// A configuration line list as CORE.DLL hands it over.
class ConfigLines {
 public:
  explicit ConfigLines(std::initializer_list<const char*> texts) : list_(support::NewList()) {
    for (const char* text : texts) {
      auto* line = static_cast<TsConfigLine*>(std::calloc(1, sizeof(TsConfigLine)));
      line->text = support::CopyText(text);
      support::ListAppend(list_, line);
    }
  }
  ~ConfigLines() {
    support::DisposeList(list_, [](void* item) {
      std::free(static_cast<TsConfigLine*>(item)->text);
      std::free(item);
    });
  }
  const TsList* get() const { return list_; }

 private:
  TsList* list_;
};

TEST(PluginFolderTest, FirstPluginsdirLineWithWin32Appended) {
  const ConfigLines lines({"LOG /node/log", "pluginsdir /node/plugins/", "PLUGINSDIR /other"});
  EXPECT_EQ(PluginFolder(lines.get(), "WIN32"), Native("/NODE/PLUGINS/WIN32"));
}

TEST(PluginFolderTest, BackslashesAreSeparators) {
  const ConfigLines lines({"PLUGINSDIR plugins\\"});
  EXPECT_EQ(PluginFolder(lines.get(), "WIN32"), Native("PLUGINS/WIN32"));
}

TEST(PluginFolderTest, WithoutPluginsdirTheRootFolder) {
  const ConfigLines lines({"; PLUGINSDIR /commented", "LOG /node/log"});
  EXPECT_EQ(PluginFolder(lines.get(), "WIN32"), Native("/WIN32"));
  EXPECT_EQ(PluginFolder(nullptr, "WIN32"), Native("/WIN32"));
}

}  // namespace
}  // namespace tessera::shell
