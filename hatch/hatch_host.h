// hatch_host.h -- what the hatch needs from the program that runs it.
//
// The hatch knows the setup record, the inbound and HATCH.DAT; the break flag and the
// console's status marks belong to the program (hatch_main.cc implements this with the
// shared start-up's pieces, the tests with a fake).
#pragma once

#include <string_view>

namespace tessera::hatch {

enum class Outcome { kSuccess, kFailure };

class HatchHost {
 public:
  virtual ~HatchHost() = default;

  // Switch the break flag off and on again, each with its log line.
  virtual void DisableBreak() = 0;
  virtual void RestoreBreak() = 0;

  // The status word at the status column of the console line, which it ends.
  virtual void StatusMark(std::string_view word, Outcome outcome) = 0;
};

}  // namespace tessera::hatch
