// spool.cc -- reading and rewriting the spool of held flow-file lines.
#include "plugins/binkley/spool.h"

#include "platform/fs.h"
#include "plugins/binkley/flow_lines.h"
#include "support/paths.h"

namespace tessera::binkley {

std::string SpoolPath(std::string_view home) { return support::JoinPath(home, "BINKLEY.SPL"); }

std::vector<HeldLine> ReadSpool(std::string_view path) {
  std::vector<HeldLine> held;
  std::string contents;
  if (!platform::FileExists(path) || !platform::ReadWholeFile(path, &contents)) return held;
  for (const std::string& text : SplitLines(contents)) {
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    held.push_back({text.substr(0, tab), text.substr(tab + 1)});
  }
  return held;
}

bool WriteSpool(std::string_view path, const std::vector<HeldLine>& lines) {
  if (lines.empty()) return !platform::FileExists(path) || platform::RemoveFile(path);
  std::string contents;
  for (const HeldLine& held : lines) {
    contents += held.flow_file + "\t" + held.line;
    contents += kLineEnd;
  }
  return platform::WriteFileAtomically(path, contents);
}

}  // namespace tessera::binkley
