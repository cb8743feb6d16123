// access_test.cc -- the levels, invisible fileechos and groups that decide a link's mode.
#include "robot/access.h"

#include <gtest/gtest.h>

namespace tessera::robot {
namespace {

struct Case {
  int32_t send_security, receive_security, s, w;
  uint8_t invisible, v;
  const char* fileecho_group;
  const char* link_groups;
  char mode;
};

TEST(AccessMode, LevelsInvisibilityAndGroups) {
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, "A", "A", '&'},
      {10, 5, 10, 4, 0, 0, "A", "AB", '*'},   // only the send security is reached
      {20, 5, 10, 10, 0, 0, "A", "A", '+'},   // only the receive security
      {20, 20, 10, 10, 0, 0, "A", "A", '-'},  // neither
      {0, 0, 0, 0, 1, 0, "A", "A", '-'},      // invisible without +V
      {0, 0, 0, 0, 1, 1, "A", "A", '&'},      // invisible, but the link has +V
      {0, 0, 0, 0, 0, 0, "B", "A", '-'},      // a group the link lacks
      {0, 0, 0, 0, 0, 0, "AB", "XABY", '&'},  // a group text occurring in the link's
      {0, 0, 0, 0, 0, 0, nullptr, nullptr, '&'},
      {0, 0, 0, 0, 0, 0, "A", nullptr, '-'},
  };
  for (const Case& c : cases) {
    TsFileecho fileecho{};
    fileecho.flags.send_security = c.send_security;
    fileecho.flags.receive_security = c.receive_security;
    fileecho.flags.invisible = c.invisible;
    fileecho.group = const_cast<char*>(c.fileecho_group);
    TsLink link{};
    link.flags.send_level = c.s;
    link.flags.receive_level = c.w;
    link.flags.v = c.v;
    link.groups = const_cast<char*>(c.link_groups);
    EXPECT_EQ(AccessMode(link, fileecho), c.mode)
        << c.send_security << "/" << c.receive_security << " " << c.s << "/" << c.w << " "
        << (c.fileecho_group ? c.fileecho_group : "-") << " in "
        << (c.link_groups ? c.link_groups : "-");
  }
}

TEST(LinkedStatus, TextOfEachMode) {
  EXPECT_EQ(LinkedStatus('&'), "linked");
  EXPECT_EQ(LinkedStatus('+'), "linked in receive-only mode");
  EXPECT_EQ(LinkedStatus('*'), "linked in send-only mode");
  EXPECT_EQ(LinkedStatus('-'), "not linked, access denied");
}

}  // namespace
}  // namespace tessera::robot
