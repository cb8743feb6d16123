// fake_base.cc -- an empty message base with the five vellum functions.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Fake message base", 41424, 41439)

extern "C" TS_EXPORT int32_t TS_CALL vellum_readmessage(TsMessage*) { return 5; }
extern "C" TS_EXPORT int32_t TS_CALL vellum_readheader(TsMessage*) { return 5; }
extern "C" TS_EXPORT int32_t TS_CALL vellum_postmessage(TsMessage*) { return 0; }
extern "C" TS_EXPORT void TS_CALL vellum_disposemessage(TsMessage*) {}
extern "C" TS_EXPORT void TS_CALL vellum_killmessage(TsMessage*) {}
