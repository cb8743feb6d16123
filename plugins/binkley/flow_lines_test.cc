// flow_lines_test.cc -- reading and writing flow-file lines.
#include "plugins/binkley/flow_lines.h"

#include <gtest/gtest.h>

namespace tessera::binkley {
namespace {

TEST(FlowLines, Directives) {
  const struct {
    const char* line;
    Directive directive;
    const char* path;
    bool pending;
  } cases[] = {
      {"/out/a.zip", Directive::kSend, "/out/a.zip", true},
      {"@/out/a.zip", Directive::kSend, "/out/a.zip", true},
      {"#/out/a.pkt", Directive::kTruncate, "/out/a.pkt", true},
      {"^/out/a.tic", Directive::kDelete, "/out/a.tic", true},
      {"-/out/a.tic", Directive::kDelete, "/out/a.tic", true},
      {"~/out/a.zip", Directive::kSent, "/out/a.zip", false},
      {"!/out/a.zip", Directive::kComment, "/out/a.zip", false},
      {"^", Directive::kDelete, "", false},
  };
  for (const auto& c : cases) {
    FlowLine line = ParseFlowLine(c.line);
    EXPECT_EQ(line.directive, c.directive) << c.line;
    EXPECT_EQ(line.path, c.path) << c.line;
    EXPECT_EQ(IsPending(line), c.pending) << c.line;
  }
}

TEST(FlowLines, SplitAcceptsBothLineEnds) {
  EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitLines("\r\n\na\r\n"), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(FlowLines, ActionLetterDecidesThePrefix) {
  EXPECT_EQ(QueueLine('N', "/files/a.zip"), "/files/a.zip");
  EXPECT_EQ(QueueLine('K', "/out/a.tic"), "^/out/a.tic");
  EXPECT_EQ(QueueLine(0, "/files/a.zip"), "/files/a.zip");  // unknown: never delete
}

}  // namespace
}  // namespace tessera::binkley
