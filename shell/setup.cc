// setup.cc -- storage of the global setup record.
#include "shell/setup.h"

namespace tessera::shell {

TsSetup& TheSetup() {
  static TsSetup setup{};
  return setup;
}

}  // namespace tessera::shell
