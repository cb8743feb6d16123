// access.cc -- which fileechos a link may have, and in which mode.
#include "robot/access.h"

namespace tessera::robot {

char LevelMode(const TsLink& link, const TsFileecho& fileecho) {
  const bool may_send = fileecho.flags.send_security <= link.flags.send_level;
  const bool may_receive = fileecho.flags.receive_security <= link.flags.receive_level;
  if (may_send && may_receive) return '&';
  if (may_send) return '*';
  if (may_receive) return '+';
  return '-';
}

bool IsInvisibleTo(const TsFileecho& fileecho, const TsLink& link) {
  return fileecho.flags.invisible != 0 && link.flags.v == 0;
}

bool GroupOccursIn(const TsFileecho& fileecho, std::string_view groups) {
  const std::string_view group = fileecho.group == nullptr ? "" : fileecho.group;
  return groups.find(group) != std::string_view::npos;
}

std::string_view GroupsOf(const TsLink& link) {
  return link.groups == nullptr ? std::string_view() : std::string_view(link.groups);
}

char AccessMode(const TsLink& link, const TsFileecho& fileecho) {
  if (IsInvisibleTo(fileecho, link) || !GroupOccursIn(fileecho, GroupsOf(link))) return '-';
  return LevelMode(link, fileecho);
}

std::string LinkedStatus(char mode) {
  switch (mode) {
    case '&':
      return "linked";
    case '+':
      return "linked in receive-only mode";
    case '*':
      return "linked in send-only mode";
    default:
      return "not linked, access denied";
  }
}

}  // namespace tessera::robot
