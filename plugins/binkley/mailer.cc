// mailer.cc -- getdirectory, addtoqueue and purge in terms of the outbound names.
#include "plugins/binkley/mailer.h"

#include <cctype>

#include "platform/fs.h"
#include "plugins/binkley/bso_names.h"
#include "plugins/binkley/flow_lines.h"
#include "plugins/binkley/purge.h"
#include "support/address.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::binkley {
namespace {

void Note(char mark, const std::string& text) { support::Log(mark, "BINKLEY.DLL: " + text); }

std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

LinkAddress LinkOf(const TsMailerRequest& request) {
  return {request.link.zone, request.link.net, request.link.node, request.link.point};
}

std::string PrintLink(const LinkAddress& link) {
  return support::PrintAddress(TsShortAddress{link.zone, link.net, link.node, link.point});
}

// The main zone: the setup record's, else the request's.
uint16_t MainZone(const TsMailerRequest& request, const Settings& settings) {
  return settings.main_zone != 0 ? settings.main_zone : request.main_zone;
}

bool HasControlCharacters(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 32) return true;
  }
  return false;
}

}  // namespace

Settings SettingsFrom(const TsSetup& setup) {
  Settings settings;
  if (setup.main_zone > 0) settings.main_zone = static_cast<uint16_t>(setup.main_zone);
  if (setup.default_route_flavour != 0) settings.default_flavour = setup.default_route_flavour;
  settings.home = Text(setup.home);
  settings.outbound = Text(setup.outbound);
  return settings;
}

std::string SpoolFor(const char* request_home, Settings* settings) {
  for (const std::string& home : {Text(request_home), settings->home, settings->outbound}) {
    if (home.empty()) continue;
    auto [spool, added] = settings->spools.try_emplace(home);
    if (added) spool->second = SpoolPath(platform::Resolve(platform::NativeSeparators(home)));
    return spool->second;
  }
  return {};
}

std::string DirectoryFor(const TsMailerRequest& request, Settings* settings) {
  std::string outbound = Text(request.outbound);
  if (outbound.empty()) outbound = settings->outbound;
  if (outbound.empty()) {
    Note('!', "no outbound directory for " + PrintLink(LinkOf(request)));
    return {};
  }
  std::string directory = LinkDirectory(platform::NativeSeparators(outbound), LinkOf(request),
                                        MainZone(request, *settings));
  if (auto known = settings->directories.find(directory); known != settings->directories.end()) {
    return known->second;
  }
  std::string real = platform::Resolve(directory);
  if (platform::DirectoryExists(real) || support::MakeDirectories(real)) {
    real = platform::Resolve(real);
    settings->directories.emplace(directory, real);
    return real;
  }
  Note('!', "cannot create directory " + real + ": " + platform::LastErrorText());
  return real;
}

bool QueueFile(const TsMailerRequest& request, Settings* settings, QueueSession* session) {
  LinkAddress link = LinkOf(request);
  std::string file = Text(request.file);
  if (file.empty() || link.zone == 0) {
    Note('!', "nothing queued: " + std::string(file.empty() ? "no file" : "no link for " + file));
    return false;
  }
  std::string path = platform::Resolve(AbsolutePath(platform::NativeSeparators(file)));
  if (HasControlCharacters(path)) {
    Note('!', "not queued, control characters in the name: " + support::ControlToBlanks(path));
    return false;
  }
  if (!platform::FileExists(path)) {
    Note('!', "not queued for " + PrintLink(link) + ", file not found: " + path);
    return false;
  }
  std::string directory = DirectoryFor(request, settings);
  if (directory.empty()) return false;
  char link_flavour = request.link.route_flavour;
  if (link_flavour != 0 && !FlowExtension(link_flavour)) {
    Note('!', "unknown route flavour \"" + std::string(1, link_flavour) + "\" of " +
                  PrintLink(link) + ", using the default");
  }
  char flavour = ChooseFlavour(link_flavour, settings->default_flavour);
  HeldLine entry{FlowFilePath(directory, link, flavour), QueueLine(request.action, path)};
  std::string spool = SpoolFor(request.home, settings);
  return session->Queue(spool.empty() ? SpoolPath(Text(request.outbound)) : spool, entry);
}

bool FileIsQueued(const TsMailerRequest& request, Settings* settings) {
  std::string directory = Text(request.outbound);
  std::string file = Text(request.file);
  if (file.empty()) return false;
  if (directory.empty()) {
    // Without a directory nothing can be checked; keeping the file is the safe answer.
    Note('!', "no outbound to search for " + file + ", kept");
    return true;
  }
  return IsQueued(directory, file, SpoolFor(request.home, settings));
}

}  // namespace tessera::binkley
