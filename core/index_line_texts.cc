// index_line_texts.cc -- index records turned back into the line texts of TESSERA.CFG.
#include <string>

#include "core/index_fields.h"
#include "core/index_records.h"
#include "support/address.h"

namespace tessera::core {

std::string AnnounceLineText(const AnnounceRecord& record) {
  std::string text(1, record.base_format != 0 ? record.base_format : 'T');
  text += PascalText(record.base_path);
  text += ' ';
  text += support::PrintAddress(record.from);
  const std::string groups(PascalText(record.groups));
  text += ' ';
  text += groups.empty() ? "*" : groups;
  if (record.destination.zone != 0) {
    text += ' ';
    text += support::PrintAddress(record.destination);
  }
  return text;
}

std::string NodeLineText(const TsLinkCopy& record) {
  std::string text =
      support::PrintAddress(TsShortAddress{record.zone, record.net, record.node, record.point});
  text += ' ';
  text += PascalText(record.password);
  text += " %";
  text += PascalText(record.groups);
  text += ' ';
  text += PascalText(record.flags);
  text += " &";
  if (record.route_flavour != 0) text += record.route_flavour;
  text += " \"";
  text += PascalText(record.name);
  text += '"';
  return text;
}

std::string NewAreaLineText(const NewAreaRecord& record) {
  std::string text = support::PrintAddress(record.uplink);
  text += ' ';
  // A group without a letter keeps its place as the character 0, so that the "$" word
  // is not read as the letter.
  text += record.group;
  text += " $";
  text += PascalText(record.base_path);
  text += ' ';
  text += PascalText(record.flags);
  for (const TsShortAddress& link : record.links) {
    if (link.zone == 0) continue;
    text += ' ';
    text += support::PrintAddress(link);
  }
  return text;
}

}  // namespace tessera::core
