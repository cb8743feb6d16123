// condition_state.cc -- the @if@ / @end@ / @exit@ state of one macro engine.
#include "template/condition_state.h"

namespace tessera::templates {

ConditionState::ConditionState() : stack_{ConditionLevel{}} {}

void ConditionState::Open(bool result) {
  stack_.push_back(ConditionLevel{result, 0});
  active_ = result;
  skip_depth_ = 0;
}

void ConditionState::Close() {
  if (skip_depth_ > 0) {
    --skip_depth_;
    return;
  }
  if (stack_.size() <= 1) return;
  stack_.pop_back();
  active_ = stack_.back().active;
  skip_depth_ = stack_.back().saved_depth;
}

void ConditionState::RequestExit() {
  if (active_) exit_ = true;
}

void ConditionState::Clear() { stack_.clear(); }

}  // namespace tessera::templates
