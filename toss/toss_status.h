// toss_status.h -- the toss counters and the 419-byte status record of the four toss hooks.
//
// toss_beforetoss and toss_updatescreen get the process-wide record, which owns fresh copies
// of what it shows; toss_beforetic and toss_aftertic get a record built for the call that
// points at the TIC record's own fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "tessera/plugin.h"
#include "toss/archiver_run.h"
#include "toss/tic_record.h"
#include "toss/toss_host.h"

namespace tessera::toss {

struct TossCounters {
  int32_t found = 0;  // TICs of the size pre-scan
  int32_t bad = 0;
  int32_t passthrough = 0;
  int32_t duplicates = 0;
  int32_t carbon = 0;   // nothing counts it
  int32_t transit = 0;  // nothing counts it
  int32_t exports = 0;
  int32_t stored = 0;  // not printed, handed to the hooks
};

enum class Checked { kNo, kYes };

// Also told of every archiver step, for the times of the status record.
class TossStatus : public ArchiverSteps {
 public:
  explicit TossStatus(TossHost& host) : host_(host) {}
  ~TossStatus();
  TossStatus(const TossStatus&) = delete;
  TossStatus& operator=(const TossStatus&) = delete;

  TossCounters& counters() { return counters_; }
  const TossCounters& counters() const { return counters_; }

  // Clears the counters the run clears once more, then calls toss_beforetoss with the
  // record cleared and holding `total_size`, the TICs found and `start`.
  void BeforeToss(int32_t total_size, const platform::LocalTime& start);

  // The name of the TIC the following calls are about, as the run lists it.
  void SetTicName(std::string_view tic_name) { tic_name_ = tic_name; }

  // toss_beforetic and toss_aftertic with a record of `tic`'s own fields.
  void BeforeTic(const TicRecord& tic) { CallWithTic("toss_beforetic", tic); }
  void AfterTic(const TicRecord& tic) { CallWithTic("toss_aftertic", tic); }

  // toss_updatescreen after refreshing the record from `tic` with `reason` (empty: none)
  // and the checked flag.
  void Update(const TicRecord& tic, std::string_view reason, Checked checked);

  // An archiver step starts (its time goes into the record at once) or ends (its time goes
  // in with the next Update).
  void Started() override;
  void Ended() override;

 private:
  void ReleaseCopies();
  void CallWithTic(const char* hook, const TicRecord& tic);
  void PutCounters(TsTossStatus* record) const;

  TossHost& host_;
  TossCounters counters_;
  std::string tic_name_;
  TsTossStatus record_{};
  // Times of the last archiver step (hours, minutes, seconds); zero while there was none.
  std::array<uint16_t, 3> archiver_start_{};
  std::array<uint16_t, 3> archiver_end_{};
};

}  // namespace tessera::toss
