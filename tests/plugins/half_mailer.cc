// half_mailer.cc -- the "half" mailer: a directory function but no queue function.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Half mailer", 41424, 41439)

extern "C" TS_EXPORT char* TS_CALL half_getdirectory(TsMailerRequest*) {
  static char directory[] = "/nonexistent";
  return directory;
}
