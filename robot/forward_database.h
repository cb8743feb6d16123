// forward_database.h -- FORWARD.DAT: the requests forwarded to uplinks
// (support/forward_database.h).
#pragma once

#include "support/forward_database.h"

namespace tessera::robot {

using support::AddForward;
using support::DisposeForward;
using support::ForwardLine;
using support::NewForward;
using support::RemoveForward;
using support::WriteForwardDatabase;

}  // namespace tessera::robot
