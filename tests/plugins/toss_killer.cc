// toss_killer.cc -- a plug-in that kills the toss from inside one of its hooks.
//
// KILLAT in the home directory holds a hook name and a number n: the n-th call of that
// toss hook ends the process with SIGKILL, as a power cut or `kill -9` would, leaving on
// disk exactly what had been written. Without the file the plug-in does nothing.
#include <csignal>
#include <fstream>
#include <string>

#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID("Toss killer", 41424, 41439)

namespace {

void Count(const char* hook, const TsSetup* setup) {
  static int calls = 0;
  std::ifstream file(std::string(setup->home != nullptr ? setup->home : ".") + "/KILLAT");
  std::string name;
  int at = 0;
  if (!(file >> name >> at) || name != hook) return;
  if (++calls == at) std::raise(SIGKILL);
}

}  // namespace

#define KILLER_HOOK(hook)                                                          \
  extern "C" TS_EXPORT void TS_CALL hook(TsTossStatus*, TsSetup* setup, TsList*) { \
    Count(#hook, setup);                                                           \
  }

KILLER_HOOK(toss_beforetic)
KILLER_HOOK(toss_updatescreen)
KILLER_HOOK(toss_aftertic)
