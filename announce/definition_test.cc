// definition_test.cc -- the group rule, the base types and the text of a definition.
#include "announce/definition.h"

#include <gtest/gtest.h>

#include "support/address.h"

namespace tessera::announce {
namespace {

// Checks the group rule, the base type and the definition text on structures filled by hand, with
// no host and no files. The group rule runs from a table of these rows; the other two results are
// compared with literal strings, so a changed format letter, field order or separator fails here.
struct CoverCase {
  const char* groups;
  const char* fileecho_group;  // nullptr: the area is not configured
  bool covered;
};

TEST(DefinitionTest, CoversFileechosWhoseGroupOccursInItsGroups) {
  const CoverCase cases[] = {
      {"*", nullptr, true}, {"*", "A", true},     {"A", "A", true},  {"ABC", "B", true},
      {"ABC", "BC", true},  {"ABC", "AC", false}, {"A", "B", false}, {"A", nullptr, false},
      {"A*", "B", false},   {"ABC", "", false},   {"", "A", false},
  };
  for (const CoverCase& c : cases) {
    TsAnnounce definition{};
    // The plug-in structure holds plain char pointers, so the literals need the cast; Covers just
    // reads them.
    definition.groups = const_cast<char*>(c.groups);
    TsFileecho fileecho{};
    fileecho.group = const_cast<char*>(c.fileecho_group);
    // A null group in the table stands for a null fileecho pointer, so that row tests the
    // unconfigured area.
    EXPECT_EQ(Covers(definition, c.fileecho_group == nullptr ? nullptr : &fileecho), c.covered)
        << c.groups << " / " << (c.fileecho_group == nullptr ? "(none)" : c.fileecho_group);
  }
}

TEST(DefinitionTest, BaseTypeTellsEchoOrNetmailAndTheFormat) {
  TsStoredAddress stored{};
  ASSERT_TRUE(support::ParseAddress("2:5020/1", &stored));
  TsAddress destination = {stored.zone, stored.net, stored.node, stored.point, nullptr, 1};
  const char* echo[] = {"ET", "EF", "ES", "EJ", "EH", "EU"};
  const char* net[] = {"NT", "NF", "NS", "NJ", "NH", "NU"};
  for (uint8_t format = 0; format < 6; ++format) {
    TsAnnounce definition{};
    definition.base_format = format;
    EXPECT_EQ(BaseType(definition), echo[format]);
    // The destination alone turns the first letter from E to N; the format letter stays.
    definition.destination = &destination;
    EXPECT_EQ(BaseType(definition), net[format]);
  }
}

TEST(DefinitionTest, TextNamesEveryField) {
  TsStoredAddress stored{};
  ASSERT_TRUE(support::ParseAddress("2:5020/1.3", &stored));
  TsAddress from = {stored.zone, stored.net, stored.node, stored.point, nullptr, 1};
  TsAnnounce definition{};
  definition.base_format = 3;
  definition.base_path = const_cast<char*>("/VAR/JAM/FILES");
  definition.from = &from;
  definition.groups = const_cast<char*>("AB");
  EXPECT_EQ(DefinitionText(definition), "3 /VAR/JAM/FILES 2:5020/1.3 AB");
  // The definition keeps a pointer, so one address can serve both fields; the destination is
  // appended as a fifth word.
  definition.destination = &from;
  EXPECT_EQ(DefinitionText(definition), "3 /VAR/JAM/FILES 2:5020/1.3 AB 2:5020/1.3");
}

}  // namespace
}  // namespace tessera::announce
