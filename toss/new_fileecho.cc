// new_fileecho.cc -- creating a fileecho that a TIC from a link names and the system lacks.
#include "toss/new_fileecho.h"

namespace tessera::toss {

bool CreateFileecho(TsSetup& /*setup*/, const TicRecord& /*tic*/) { return false; }

}  // namespace tessera::toss
