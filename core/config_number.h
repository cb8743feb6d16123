// config_number.h -- the integers of the configuration files (support/config_number.h).
#pragma once

#include "support/config_number.h"

namespace tessera::core {

using support::ParseConfigNumber;

}  // namespace tessera::core
