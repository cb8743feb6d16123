// exports.cc -- the entry points of BINKLEY.DLL: identification, hooks and mailer mode "binkley".
#include <cstdint>
#include <string>

#include "plugins/binkley/mailer.h"
#include "plugins/binkley/queue.h"
#include "support/list.h"
#include "support/library_entry.h"
#include "tessera/plugin.h"

namespace {

// The program is single-threaded and calls us synchronously, so one run's state is kept here.
tessera::binkley::Settings g_settings;

char g_name[] = "BSO outbound";
char g_notice[] = "BinkleyTerm-style outbound for binkd";


}  // namespace

extern "C" {

TS_EXPORT TsLibraryInfo* TS_CALL id(TsLibraryInfo* info) {
  return tessera::support::FillLibraryInfo(info, g_name, g_notice, TS_HOST_VERSION,
                                           TS_HOST_VERSION);
}

TS_EXPORT void TS_CALL vinit(TsService service) { tessera::support::RouteLogToService(service); }

// Takes the main zone, the default route flavour, home and outbound for the run, and
// writes what an earlier run had to hold back.
TS_EXPORT void TS_CALL beforework(TsSetup* setup, TsList* /*lines*/) {
  if (setup == nullptr) return;
  g_settings = tessera::binkley::SettingsFrom(*setup);
  tessera::binkley::FlushSpool(tessera::binkley::SpoolFor(nullptr, g_settings));
}

// Sessions may have ended during the run: write what is still held.
TS_EXPORT void TS_CALL afterwork(TsSetup* /*setup*/, TsList* /*lines*/) {
  tessera::binkley::FlushSpool(tessera::binkley::SpoolFor(nullptr, g_settings));
}

// The directory for files to the request's link; null (the empty text) when no outbound
// is known. Whoever allocates a text across the boundary frees it: the answer stays ours
// and is valid until the next call.
TS_EXPORT char* TS_CALL binkley_getdirectory(TsMailerRequest* request) {
  static std::string answer;
  if (request == nullptr) return nullptr;
  answer = tessera::binkley::DirectoryFor(*request, g_settings);
  return answer.empty() ? nullptr : answer.data();
}

TS_EXPORT void TS_CALL binkley_addtoqueue(TsMailerRequest* request) {
  if (request != nullptr) tessera::binkley::QueueFile(*request, g_settings);
}

TS_EXPORT uint8_t TS_CALL binkley_purge(TsMailerRequest* request) {
  return request != nullptr && tessera::binkley::FileIsQueued(*request, g_settings) ? 1 : 0;
}

}  // extern "C"
