// break_flag.cc -- holding SIGINT, SIGTERM and SIGHUP while a critical update runs.
#include <csignal>

#include "platform/signals.h"

namespace tessera::platform {
namespace {

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCount = sizeof kBreakSignals / sizeof kBreakSignals[0];

bool enabled = true;
volatile sig_atomic_t held_signal = 0;
struct sigaction saved[kCount];

void Hold(int signal_number) { held_signal = signal_number; }

}  // namespace

void SetBreakEnabled(bool enable) {
  if (enable == enabled) return;
  enabled = enable;
  if (!enable) {
    struct sigaction hold{};
    hold.sa_handler = Hold;
    sigemptyset(&hold.sa_mask);
    hold.sa_flags = SA_RESTART;  // an update in progress must not see EINTR
    for (int i = 0; i < kCount; ++i) sigaction(kBreakSignals[i], &hold, &saved[i]);
    return;
  }
  for (int i = 0; i < kCount; ++i) sigaction(kBreakSignals[i], &saved[i], nullptr);
  // Acted on now as it would have been when it came: by the program's usual disposition.
  int held = held_signal;
  held_signal = 0;
  if (held != 0) raise(held);
}

bool BreakEnabled() { return enabled; }

}  // namespace tessera::platform
