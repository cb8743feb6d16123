// queue_only_mailer.cc -- the "queueonly" mailer: directory and queue, but no purge.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Queue-only mailer", 41424, 41439)

extern "C" TS_EXPORT char* TS_CALL queueonly_getdirectory(TsMailerRequest*) {
  static char directory[] = "/nonexistent";
  return directory;
}

extern "C" TS_EXPORT void TS_CALL queueonly_addtoqueue(TsMailerRequest*) {}
