// fake_mailer.cc -- the "fake" mailer: logs its calls and answers purges from a list file.
//
// fake_getdirectory gives OUTBOUND + "." + the zone in three hex digits (the way
// BinkleyTerm outbounds name other zones). fake_purge reads QUEUED.LST in the home
// directory: lines "<directory ending> <FILE NAME>"; a file is still queued when a line
// names it and the directory searched ends with that ending.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Fake mailer", 41424, 41439)

namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         Upper(text.substr(text.size() - ending.size())) == Upper(ending);
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

extern "C" TS_EXPORT char* TS_CALL fake_getdirectory(TsMailerRequest* request) {
  static char directory[256];
  char zone[8];
  std::snprintf(zone, sizeof zone, ".%03x", request->link.zone);
  const std::string answer = Text(request->outbound) + zone;
  std::snprintf(directory, sizeof directory, "%s", answer.c_str());
  tessera::tests::HostLog('*', "fake getdirectory " + std::to_string(request->link.zone) + ":" +
                                   std::to_string(request->link.net) + "/" +
                                   std::to_string(request->link.node) + "." +
                                   std::to_string(request->link.point) + " -> " + answer);
  return directory;
}

extern "C" TS_EXPORT void TS_CALL fake_addtoqueue(TsMailerRequest* request) {
  tessera::tests::HostLog('*', "fake addtoqueue " + std::string(1, request->action) + " " +
                                   Text(request->file));
}

extern "C" TS_EXPORT uint8_t TS_CALL fake_purge(TsMailerRequest* request) {
  const std::string directory = Text(request->outbound);
  const std::string file = Text(request->file);
  bool queued = false;
  std::ifstream list(Text(request->home) + "/QUEUED.LST");
  std::string ending, name;
  while (list >> ending >> name) {
    if (EndsWith(directory, ending) && Upper(name) == Upper(BaseName(file))) queued = true;
  }
  tessera::tests::HostLog('*', "fake purge " + directory + " " + file + " zone=" +
                                   std::to_string(request->main_zone) +
                                   (queued ? " queued" : " gone"));
  return queued ? 1 : 0;
}
