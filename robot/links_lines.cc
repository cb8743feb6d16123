// links_lines.cc -- a fileecho's subscribers written as "Links" lines of its block.
#include "robot/links_lines.h"

#include "support/address.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

constexpr std::size_t kLineText = 100;

void Flush(std::string* text, std::vector<std::string>* lines) {
  if (text->empty()) return;
  text->pop_back();  // the blank after the last address
  lines->push_back("Links     " + *text);
  text->clear();
}

}  // namespace

std::vector<std::string> LinksLines(const TsFileecho& fileecho) {
  std::vector<std::string> lines;
  std::string text;
  bool first = true;
  for (int32_t i = 0; i < support::ListCount(fileecho.subscriptions); ++i) {
    const auto* subscription =
        static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    if (subscription->address == nullptr || subscription->address->zone == 0) continue;
    const TsStoredAddress address = support::ToStored(*subscription->address);
    if (first) support::SetPreviousAddress(address);
    first = false;
    if (subscription->address->flag == 0) text += '-';
    text += support::PrintRelative(address);
    text += ' ';
    if (text.size() > kLineText) Flush(&text, &lines);
  }
  Flush(&text, &lines);
  return lines;
}

}  // namespace tessera::robot
