// process_line_fuzz.cc -- libFuzzer target: whole templates through MacroEngine::ProcessLine.
//
// The input is a template, one line per text line. Between lines the target sets the item
// variables a report sets, so that item sections are exercised as the report loop does.
// One item value holds a command whose name has a line feed in it, which no template line
// can: if it ever runs, text from outside ran a command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "template/macro_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using tessera::templates::MacroEngine;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  MacroEngine engine(tessera::platform::LocalTime{2000, 3, 1, 16, 42, 5, 3, 0});
  engine.SetVariable("@area@", "FILES");
  engine.SetVariable("@file@", "FILE.ZIP");
  engine.SetVariable("@size@", "123456");
  engine.SetVariable("@filedesc@", "A file with @area@ in its description");
  engine.SetCommand(
      "@\n@", [](MacroEngine&, std::string_view) { __builtin_trap(); },
      tessera::templates::MacroClass::kCommand);
  engine.SetVariable("@areadesc@", "@\n@ @area@");
  std::size_t start = 0;
  int line_number = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string output = engine.ProcessLine(line);
    if (output.size() > 255 || (engine.SkipFlag() && !output.empty())) __builtin_trap();
    if (++line_number % 8 == 0) engine.SetVariable("@file@", output);
    start = end + 1;
  }
  engine.Done();
  return 0;
}
