// exports.cc -- the entry points of BINKLEY.DLL: identification, hooks and mailer mode "binkley".
#include <cstdint>
#include <string>

#include "platform/fs.h"
#include "plugins/binkley/busy_flag.h"
#include "plugins/binkley/mailer.h"
#include "plugins/binkley/outbound_dirs.h"
#include "plugins/binkley/queue.h"
#include "support/library_entry.h"
#include "support/paths.h"
#include "tessera/plugin.h"

namespace {

// The program is single-threaded and calls us synchronously, so one run's state is kept here.
tessera::binkley::Settings g_settings;
// Made anew by every beforework and never destroyed at unload, when the platform layer's
// own state may be gone already: afterwork has let every flag go by then, and a flag left
// by a run that ended without it is removed by the next one.
tessera::binkley::QueueSession* g_session = nullptr;

char g_name[] = "BSO outbound";
char g_notice[] = "BinkleyTerm-style outbound for binkd";

tessera::binkley::QueueSession& Session() {
  if (g_session == nullptr) g_session = new tessera::binkley::QueueSession;
  return *g_session;
}

// Lets binkd at the links held for a while now.
void ReleaseExpiredLinks() {
  if (g_session != nullptr) g_session->ReleaseExpired();
}

}  // namespace

extern "C" {

TS_EXPORT TsLibraryInfo* TS_CALL id(TsLibraryInfo* info) {
  return tessera::support::FillLibraryInfo(info, g_name, g_notice, TS_HOST_VERSION,
                                           TS_HOST_VERSION);
}

TS_EXPORT void TS_CALL vinit(TsService service) { tessera::support::RouteLogToService(service); }

// Takes the main zone, the default route flavour, home and outbound for the run, removes
// the busy flags a killed run left, and writes what an earlier run had to hold back.
TS_EXPORT void TS_CALL beforework(TsSetup* setup, TsList* /*lines*/) {
  if (setup == nullptr) return;
  g_settings = tessera::binkley::SettingsFrom(*setup);
  delete g_session;
  g_session = new tessera::binkley::QueueSession;
  if (!g_settings.outbound.empty()) {
    tessera::binkley::RemoveStaleFlags(tessera::binkley::OutboundDirectories(
        tessera::platform::Resolve(tessera::support::RemoveTrailingSeparator(
            tessera::platform::NativeSeparators(g_settings.outbound)))));
  }
  Session().Flush(tessera::binkley::SpoolFor(nullptr, &g_settings));
}

// Sessions may have ended during the run: write what is still held. No flag stays.
TS_EXPORT void TS_CALL afterwork(TsSetup* /*setup*/, TsList* /*lines*/) {
  Session().Flush(tessera::binkley::SpoolFor(nullptr, &g_settings));
}

// The next TICs go to the same links: a link stays held across TICs for a second at most,
// checked here too, since a TIC may queue nothing; none stays after the toss.
TS_EXPORT void TS_CALL toss_beforetic(TsTossStatus* /*status*/, TsSetup* /*setup*/,
                                      TsList* /*lines*/) {
  ReleaseExpiredLinks();
}
TS_EXPORT void TS_CALL toss_aftertic(TsTossStatus* /*status*/, TsSetup* /*setup*/,
                                     TsList* /*lines*/) {
  ReleaseExpiredLinks();
}
TS_EXPORT void TS_CALL aftertoss(TsSetup* /*setup*/, TsList* /*lines*/) {
  if (g_session != nullptr) g_session->Release();
}

// The directory for files to the request's link; null (the empty text) when no outbound
// is known. Whoever allocates a text across the boundary frees it: the answer stays ours
// and is valid until the next call.
TS_EXPORT char* TS_CALL binkley_getdirectory(TsMailerRequest* request) {
  static std::string answer;
  if (request == nullptr) return nullptr;
  answer = tessera::binkley::DirectoryFor(*request, &g_settings);
  return answer.empty() ? nullptr : answer.data();
}

TS_EXPORT void TS_CALL binkley_addtoqueue(TsMailerRequest* request) {
  if (request != nullptr) tessera::binkley::QueueFile(*request, &g_settings, &Session());
}

TS_EXPORT uint8_t TS_CALL binkley_purge(TsMailerRequest* request) {
  return request != nullptr && tessera::binkley::FileIsQueued(*request, &g_settings) ? 1 : 0;
}

}  // extern "C"
