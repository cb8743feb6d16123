// status_mark.cc -- drawing the coloured status word of a console line.
#include "shell/status_mark.h"

#include "platform/console.h"

namespace tessera::shell {

void StatusMark(std::string_view word, Outcome outcome) {
  namespace console = platform::console;
  const int previous = console::Attribute();
  console::MoveToColumn(kStatusColumn);
  console::SetAttribute(7);
  console::Write("[ ");
  console::SetAttribute(outcome == Outcome::kSuccess ? 10 : 12);
  console::Write(word);
  console::SetAttribute(7);
  console::Write(" ]");
  console::EndLine();
  console::SetAttribute(previous);
}

}  // namespace tessera::shell
