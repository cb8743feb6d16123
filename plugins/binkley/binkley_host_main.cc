// binkley_host_main.cc -- a minimal host that loads BINKLEY.DLL and makes one mailer call.
//
// binkley_host <BINKLEY.DLL> directory|queue|purge|flush [name=value ...]
// names: home, outbound, main_zone, link (address), flavour (the link's route flavour),
// default (DEFAULTROUTEFLAGS), action (N or K), file; for queue also tic, a TIC queued (K)
// for the same link right after the file, in the same run, as the toss does. Log lines of
// the plug-in go to standard output as "log: <mark><text>". `purge` prints "queued" or
// "not queued".
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/library.h"
#include "plugins/plugin_host.h"
#include "support/address.h"
#include "tessera/plugin.h"

namespace {

using tessera::plugins::PrintingService;
using tessera::plugins::RequireExport;

char* Value(std::map<std::string, std::string>& values, const char* name) {
  auto found = values.find(name);
  return found == values.end() ? nullptr : found->second.data();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(
        stderr, "usage: binkley_host <BINKLEY.DLL> directory|queue|purge|flush [name=value ...]\n");
    return 2;
  }
  std::map<std::string, std::string> values;
  for (int i = 3; i < argc; ++i) {
    std::string argument = argv[i];
    std::size_t equals = argument.find('=');
    if (equals != std::string::npos)
      values[argument.substr(0, equals)] = argument.substr(equals + 1);
  }
  tessera::platform::LibraryHandle library = tessera::platform::LoadLibrary(argv[1]);
  if (library == nullptr) {
    std::fprintf(stderr, "binkley_host: %s\n", tessera::platform::LibraryError().c_str());
    return 2;
  }
  TsLibraryInfo info{};
  RequireExport<TsIdFunction>(library, "id")(&info);
  if (info.lowest_host > TS_HOST_VERSION || info.highest_host < TS_HOST_VERSION) {
    std::fprintf(stderr, "binkley_host: version range %u-%u\n", info.lowest_host,
                 info.highest_host);
    return 2;
  }
  RequireExport<TsVinitFunction>(library, "vinit")(PrintingService);

  TsSetup setup{};
  setup.home = Value(values, "home");
  setup.outbound = Value(values, "outbound");
  setup.main_zone = static_cast<int16_t>(std::atoi(values["main_zone"].c_str()));
  setup.default_route_flavour = values["default"].empty() ? 0 : values["default"][0];
  RequireExport<TsHookFunction>(library, "beforework")(&setup, nullptr);

  TsMailerRequest request{};
  request.home = setup.home;
  request.outbound = setup.outbound;
  request.main_zone = static_cast<uint16_t>(setup.main_zone);
  TsStoredAddress link{};
  if (!values["link"].empty() && !tessera::support::ParseAddress(values["link"], &link)) {
    std::fprintf(stderr, "binkley_host: bad address %s\n", values["link"].c_str());
    return 2;
  }
  request.link.zone = link.zone;
  request.link.net = link.net;
  request.link.node = link.node;
  request.link.point = link.point;
  request.link.route_flavour = values["flavour"].empty() ? 0 : values["flavour"][0];
  request.action = values["action"].empty() ? 'N' : values["action"][0];
  request.file = Value(values, "file");

  std::string command = argv[2];
  int status = 0;
  if (command == "directory") {
    char* directory =
        RequireExport<TsGetDirectoryFunction>(library, "binkley_getdirectory")(&request);
    std::printf("%s\n", directory == nullptr ? "" : directory);
  } else if (command == "queue") {
    auto queue = RequireExport<TsAddToQueueFunction>(library, "binkley_addtoqueue");
    queue(&request);
    if (Value(values, "tic") != nullptr) {
      request.action = 'K';
      request.file = Value(values, "tic");
      queue(&request);
    }
  } else if (command == "purge") {
    bool queued = RequireExport<TsPurgeFunction>(library, "binkley_purge")(&request) != 0;
    std::printf("%s\n", queued ? "queued" : "not queued");
  } else if (command != "flush") {
    std::fprintf(stderr, "binkley_host: unknown command %s\n", command.c_str());
    status = 2;
  }
  RequireExport<TsHookFunction>(library, "afterwork")(&setup, nullptr);
  tessera::platform::FreeLibrary(library);
  return status;
}
