// toss_node.cc -- a node for the toss's end-to-end tests: links, a fileecho, BINKLEY.DLL.
#include "tests/toss_node.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/fs.h"
#include "support/crc32.h"
#include "support/text.h"

namespace tessera::tests {

// The plugin is there in receive-only mode too; that mode comes from the configuration alone.
TossNode::TossNode() { node_.AddShippedPlugin("BINKLEY.DLL"); }

// The lines of `extra` come after the FIDO.FILES block, so tests that add a fileecho open it with
// its own FECHOAREA before giving PATH, FLAGS or LINKS.
void TossNode::Config(const std::vector<std::string>& extra, bool receive_only) {
  std::vector<std::string> lines = {"BADDIR " + node_.Path("bad"),
                                    "DUPEDIR " + node_.Path("dupe"),
                                    "ANNOUNCEDIR " + node_.Path("announce"),
                                    "TEMPLATEDIR " + node_.Path("tpl"),
                                    "NODE 2:5020/58 PW58 +R \"Ivan Petrov\"",
                                    "NODE 2:5020/1 \"Hub\"",
                                    "NODE 2:5020/59 PW59",
                                    "FECHOAREA FIDO.FILES",
                                    "PATH " + node_.Path("files/fido"),
                                    "DESC \"Fido files\"",
                                    "LINKS 2:5020/58 1 59"};
  if (!receive_only) lines.insert(lines.begin(), "MAILER_MODE binkley");
  lines.insert(lines.end(), extra.begin(), extra.end());
  node_.WriteConfig(lines);
}

void TossNode::Tic(const std::string& name, const std::string& file, const std::string& contents,
                   const std::vector<std::string>& replace) {
  // Size and Crc are worked out from `contents`, so the TIC is good unless `replace` spoils it.
  // The password is in lower case against PW58 in the configuration, so each accepted TIC also
  // shows that case does not count.
  std::vector<std::string> lines = {"Area FIDO.FILES",
                                    "Origin 2:5020/58",
                                    "From 2:5020/58",
                                    "File " + file,
                                    "Size " + std::to_string(contents.size()),
                                    "Crc " + Crc(contents),
                                    "Desc A file",
                                    "Path 2:5020/58 946684800 Sat Jan 01 00:00:00 2000 UTC+0300",
                                    "Seenby 2:5020/58",
                                    "Pw pw58"};
  for (const std::string& line : replace) {
    // The keyword keeps its blank, so "Area X" cannot hit an "Areadesc" line. Each line needs a
    // blank: without one, npos + 1 wraps to 0 and the empty keyword matches the first line.
    const std::string keyword = line.substr(0, line.find(' ') + 1);
    // Lines added earlier are searched too, and letter case counts: a second "Seenby" overwrites
    // the first, while "LDesc" and "LDESC" both stay.
    auto same = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(keyword); });
    if (same != lines.end()) {
      *same = line;
    } else {
      lines.push_back(line);
    }
  }
  std::string text;
  for (const std::string& line : lines) {
    if (!line.empty()) text += line + "\r\n";
  }
  node_.WriteFile("inbound/" + name, text);
  if (!contents.empty()) node_.WriteFile("inbound/" + file, contents);
}

std::string TossNode::Flow(int node) const {
  char name[32];
  // 139c is the net 5020 in hexadecimal, followed by the node in four hex digits: 59 gives
  // outbound/139c003b.hlo.
  std::snprintf(name, sizeof name, "outbound/139c%04x.hlo", node);
  return node_.ReadFile(name);
}

std::vector<std::string> TossNode::FlowLines(int node) const { return Lines(Flow(node)); }

std::vector<std::string> TossNode::Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // Without a closing CR LF, end is npos and substr cuts the huge count down to the rest of the
    // text. A closing CR LF adds no empty line, but a blank line in between does.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

std::vector<std::string> TossNode::Names(const std::string& relative) const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a missing folder gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(node_.Path(relative), error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool TossNode::Has(const std::string& relative) const {
  platform::DirEntry entry;
  return platform::Stat(node_.Path(relative), &entry);
}

std::string TossNode::ReadPath(const std::string& path) {
  std::string contents;
  // The result is not looked at, so a missing file and an empty one look the same to the caller.
  platform::ReadWholeFile(path, &contents);
  return contents;
}

std::string TossNode::Crc(const std::string& contents) {
  // Uses tessera's own CRC code, so the tests show that TICs agree with it, not that the algorithm
  // is right.
  return support::Hex8(support::TextCrc32(contents));
}

}  // namespace tessera::tests
