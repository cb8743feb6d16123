// spool.cc -- reading, extending and rewriting the spool of held flow-file lines.
#include "plugins/binkley/spool.h"

#include "platform/fs.h"
#include "plugins/binkley/flow_lines.h"
#include "plugins/binkley/line_file.h"
#include "support/paths.h"

namespace tessera::binkley {
namespace {

std::string SpoolLine(const HeldLine& held) { return held.flow_file + "\t" + held.line; }

}  // namespace

std::string SpoolPath(std::string_view home) { return support::JoinPath(home, "BINKLEY.SPL"); }

std::vector<HeldLine> ReadSpool(std::string_view path) {
  std::vector<HeldLine> held;
  std::string contents;
  if (!platform::FileExists(path) || !platform::ReadWholeFile(path, &contents)) return held;
  contents.resize(contents.rfind('\n') + 1);  // npos + 1 == 0: no whole line at all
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
    contents += SpoolLine(held);
    contents += kLineEnd;
  }
  return platform::WriteFileAtomically(path, contents);
}

bool AppendToSpool(std::string_view path, const HeldLine& line) {
  LineFile file;
  std::string error;
  if (!file.Open(path, &error)) return false;
  // A cut last line is dropped by the reader; appending to it would join the two.
  bool appended = file.EndsWithLineEnd() && file.Append({SpoolLine(line)}, &error);
  return file.Close(&error) && appended;
}

}  // namespace tessera::binkley
