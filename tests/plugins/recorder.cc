// recorder.cc -- a plug-in that logs every hook it receives: "*<name> <hook>".
//
// Built twice (RECORDA.DLL, RECORDB.DLL) with RECORDER_NAME and the host range it declares.
#include "test_plugin.h"

TESSERA_TEST_PLUGIN_ID(RECORDER_NAME, RECORDER_LOWEST, RECORDER_HIGHEST)

namespace {

void Record(const char* hook, const TsSetup* setup) {
  std::string text = std::string(RECORDER_NAME) + " " + hook;
  if (std::string(hook) == "beforework") {
    text += " command=[";
    text += setup->command_string != nullptr ? setup->command_string : "";
    text += "] mailer=[";
    text += setup->mailer_mode != nullptr ? setup->mailer_mode : "";
    text += "] core=";
    text += setup->core_handle != nullptr ? "set" : "null";
    text += " home=[";
    text += setup->home != nullptr ? setup->home : "";
    text += "]";
  }
  tessera::tests::HostLog('*', text);
}

}  // namespace

#define RECORD_HOOK(hook) \
  extern "C" TS_EXPORT void TS_CALL hook(TsSetup* setup, TsList*) { Record(#hook, setup); }

RECORD_HOOK(beforework)
RECORD_HOOK(afterwork)
RECORD_HOOK(beforescan)
RECORD_HOOK(afterscan)
RECORD_HOOK(beforepurge)
RECORD_HOOK(afterpurge)
RECORD_HOOK(beforeannounce)
RECORD_HOOK(afterannounce)
RECORD_HOOK(beforetoss)
RECORD_HOOK(aftertoss)
