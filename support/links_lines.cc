// links_lines.cc -- the "Links" lines of a fileecho block.
#include "support/links_lines.h"

#include "support/address.h"

namespace tessera::support {
namespace {

constexpr std::size_t kLineText = 100;

void Flush(std::string* text, std::vector<std::string>* lines) {
  if (text->empty()) return;
  text->pop_back();  // the blank after the last address
  lines->push_back("Links     " + *text);
  text->clear();
}

}  // namespace

std::vector<std::string> LinksLines(std::span<const TsStoredAddress> links) {
  std::vector<std::string> lines;
  std::string text;
  bool first = true;
  for (const TsStoredAddress& address : links) {
    if (address.zone == 0) continue;
    if (first) SetPreviousAddress(address);
    first = false;
    if (address.flag == 0) text += '-';
    text += PrintRelative(address);
    text += ' ';
    if (text.size() > kLineText) Flush(&text, &lines);
  }
  Flush(&text, &lines);
  return lines;
}

}  // namespace tessera::support
