// condition_state.h -- the @if@ / @end@ / @exit@ state of one macro engine.
#pragma once

#include <cstdint>
#include <vector>

namespace tessera::templates {

struct ConditionLevel {
  bool active = true;
  int32_t saved_depth = 0;
};

// A stack of open conditions above a base level that is never removed. While Active() is
// false, text lines are suppressed and further @if@ lines are only counted.
class ConditionState {
 public:
  ConditionState();

  bool Active() const { return active_; }
  int32_t SkipDepth() const { return skip_depth_; }
  bool ExitRequested() const { return exit_; }
  // Open levels above the base level.
  int OpenLevels() const { return static_cast<int>(stack_.size()) - 1; }

  // An @if@ met while inactive: only counted, so that its @end@ does not close the block.
  void CountSkippedIf() { ++skip_depth_; }
  // An evaluated @if@: pushes a level whose result decides what follows.
  void Open(bool result);
  // @end@: uncounts a skipped @if@, else closes the top level; the base level stays.
  void Close();
  // @exit@: remembered only while active.
  void RequestExit();
  // Drops every level (the engine is finished).
  void Clear();

 private:
  bool active_ = true;
  int32_t skip_depth_ = 0;
  bool exit_ = false;
  std::vector<ConditionLevel> stack_;
};

}  // namespace tessera::templates
