// test_support.h -- fixtures of the template tests: a fixed clock and template runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "template/macro_engine.h"

namespace tessera::templates::testing {

// Wednesday, 1 March 2000, 16:42:05.
inline constexpr platform::LocalTime kFixedTime{2000, 3, 1, 16, 42, 5, 3, 0};

// Feeds `lines` to `engine` and returns the lines that produced output.
inline std::vector<std::string> Run(MacroEngine& engine, const std::vector<std::string>& lines) {
  std::vector<std::string> output;
  for (const std::string& line : lines) {
    std::string text = engine.ProcessLine(line);
    if (!engine.SkipFlag()) output.push_back(text);
  }
  return output;
}

}  // namespace tessera::templates::testing
