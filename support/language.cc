// language.cc -- messages of the language file TESSERA.LNG.
#include "support/language.h"

#include <cstdlib>

#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::support {
namespace {

std::string g_home;
// Exit code for a missing language file, shared with the second-instance stop.
constexpr int kExitNoLanguageFile = 254;

}  // namespace

void SetLanguageHome(std::string_view home) { g_home = std::string(home); }

std::string Message(std::string_view home, int n) {
  std::string path = JoinPath(home, "TESSERA.LNG");
  TextFile file;
  if (!OpenText(CreateIfMissing::kNo, TextMode::kRead, path, &file)) {
    ConsoleLine("Error! Unable access to language file: " + path);
    std::exit(kExitNoLanguageFile);
  }
  std::string line;
  bool found = false;
  for (int i = 1; i <= n && file.ReadLine(&line); ++i) found = i == n;
  CloseText(DeleteAfter::kNo, &file);
  return found && !line.empty() ? line : " ";
}

std::string Message(int n) { return Message(g_home, n); }

}  // namespace tessera::support
