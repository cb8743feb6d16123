// spinner.cc -- the ten spinner frames and the counter that all callers share.
#include "shell/spinner.h"

#include <array>
#include <string>

#include "platform/console.h"
#include "shell/status_mark.h"

namespace tessera::shell {
namespace {

constexpr std::array<std::string_view, 10> kFrames = {
    "|...]", "/...]", "./..]", "../.]", ".../]", "...|]", "...\\]", "..\\.]", ".\\..]", "\\...]"};

uint32_t g_calls = 0;

}  // namespace

std::string_view SpinnerFrame(uint32_t call) { return kFrames[call % kFrames.size()]; }

void AdvanceSpinner() {
  namespace console = platform::console;
  const std::string_view frame = SpinnerFrame(g_calls++);
  if (!console::IsTerminal()) return;
  const int column = console::Column();
  const int attribute = console::Attribute();
  console::MoveToColumn(kStatusColumn);
  console::SetAttribute(7);
  console::Write("[" + std::string(frame));
  console::MoveToColumn(column);
  console::SetAttribute(attribute);
}

}  // namespace tessera::shell
