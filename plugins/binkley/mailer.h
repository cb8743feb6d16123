// mailer.h -- the three mailer calls, on the request record the program hands us.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "plugins/binkley/queue.h"
#include "tessera/plugin.h"

namespace tessera::binkley {

// What the plug-in takes from the setup record in `beforework`, and the paths found since:
// a link's directory and a spool stay where they are for the run, so each is looked up
// once (a toss asks for them with every line).
struct Settings {
  uint16_t main_zone = 0;
  char default_flavour = 'H';  // DEFAULTROUTEFLAGS, "H" when not given
  std::string home;
  std::string outbound;
  std::map<std::string, std::string, std::less<>> directories;  // real path by link directory
  std::map<std::string, std::string, std::less<>> spools;       // real path by home
};

// Settings from the setup record; a null text or zero keeps the default.
Settings SettingsFrom(const TsSetup& setup);

// The outbound directory of the request's link (the real path, no trailing separator),
// created when missing; empty (logged with "!") when no outbound is known.
std::string DirectoryFor(const TsMailerRequest& request, Settings* settings);

// Queues the file of the request for its link with the request's action letter in
// `session`, or holds it while the link is busy. False, logged with "!", when the file
// cannot be queued (no file, unknown link, file missing, a name with control characters,
// or neither the flow file nor the spool could be written).
bool QueueFile(const TsMailerRequest& request, Settings* settings, QueueSession* session);

// True while the file of the request is still queued in the request's directory; also
// true (logged with "!") when the request names no directory, so that nothing is erased
// unchecked.
bool FileIsQueued(const TsMailerRequest& request, Settings* settings);

// The spool of held lines: in the request's home directory when given, else in the home
// (else the outbound) of the settings; empty when none is known.
std::string SpoolFor(const char* request_home, Settings* settings);

}  // namespace tessera::binkley
