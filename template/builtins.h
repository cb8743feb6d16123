// builtins.h -- the macros every engine is born with.
#pragma once

#include "platform/clock.h"
#include "template/macro_engine.h"

namespace tessera::templates {

inline constexpr const char* kEngineBanner = "Stencil Engine v1.95b";

// Registers the forty built-in macros in their fixed order (which is also the order in
// which variables are substituted), the date and time variables taken from `now`.
void RegisterBuiltins(MacroEngine& engine, const platform::LocalTime& now);

}  // namespace tessera::templates
