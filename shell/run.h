// run.h -- the whole run of tessera, from start-up to exit code.
#pragma once

namespace tessera::shell {

// Runs tessera with its command line and returns the exit code (exit_codes.h).
int RunTessera(int argc, char** argv);

}  // namespace tessera::shell
