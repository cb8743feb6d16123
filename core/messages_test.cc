// messages_test.cc -- how CORE.DLL's console and log output reaches the service entry.
#include <gtest/gtest.h>

#include "core/index_test_support.h"
#include "core/messages.h"
#include "support/log_sink.h"

namespace tessera::core::testing {
namespace {

TEST(Messages, AnEmptyLogTextIsSentAsQuestionMarkAndBlank) {
  ServiceRecorder recorder;
  LogLine("");
  Log('!', "CORE.DLL: text");
  EXPECT_EQ(ServiceRecorder::Texts(TS_SERVICE_LOG), (std::vector<std::string>{"? ", "!CORE.DLL: text"}));
}

TEST(Messages, AConsoleMessageIsCodeOneThenCodeTwo) {
  ServiceRecorder recorder;
  ConsoleMessage("CORE.DLL: hello");
  CloseProgramLog();
  ASSERT_EQ(ServiceRecorder::calls().size(), 3u);
  EXPECT_EQ(ServiceRecorder::calls()[0], std::make_pair(int32_t{TS_SERVICE_WRITE}, std::string("CORE.DLL: hello")));
  EXPECT_EQ(+(ServiceRecorder::calls()[1].first), TS_SERVICE_END_LINE);
  EXPECT_EQ(+(ServiceRecorder::calls()[2].first), TS_SERVICE_CLOSE_LOG);
}

TEST(Messages, SupportLinesAndConsoleMessagesGoThroughTheServiceEntry) {
  ServiceRecorder recorder;
  InstallSupportSinks();
  support::Log('!', "from support");
  support::ConsoleLine("to the console");
  support::SetLogSink(nullptr);
  support::SetConsoleSink(nullptr);
  EXPECT_EQ(ServiceRecorder::calls(),
            (std::vector<std::pair<int32_t, std::string>>{{TS_SERVICE_LOG, "!from support"},
                                                          {TS_SERVICE_WRITE, "to the console"},
                                                          {TS_SERVICE_END_LINE, ""}}));
}

}  // namespace
}  // namespace tessera::core::testing
