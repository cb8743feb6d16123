// bso_names_test.cc -- outbound directories, flow files and flavours of links.
#include "plugins/binkley/bso_names.h"

#include <gtest/gtest.h>

#include "support/test_helpers.h"

namespace tessera::binkley {
namespace {

using support::testing::Native;

struct NameCase {
  LinkAddress link;
  uint16_t main_zone;
  char flavour;
  const char* directory;
  const char* flow_file;
};

TEST(BsoNames, DirectoryAndFlowFileOfLinks) {
  const NameCase cases[] = {
      {{2, 5020, 52, 0}, 2, 'H', "/ftn/out", "/ftn/out/139c0034.hlo"},
      {{1, 123, 45, 0}, 2, 'C', "/ftn/out.001", "/ftn/out.001/007b002d.clo"},
      {{300, 1, 1, 0}, 2, 'D', "/ftn/out.12c", "/ftn/out.12c/00010001.dlo"},
      {{4095, 65535, 65535, 0}, 2, 'I', "/ftn/out.fff", "/ftn/out.fff/ffffffff.ilo"},
      {{4096, 1, 2, 0}, 2, 'N', "/ftn/out.1000", "/ftn/out.1000/00010002.flo"},
      {{2, 5020, 52, 7}, 2, 'H', "/ftn/out/139c0034.pnt", "/ftn/out/139c0034.pnt/00000007.hlo"},
      {{1, 123, 45, 65535},
       2,
       'C',
       "/ftn/out.001/007b002d.pnt",
       "/ftn/out.001/007b002d.pnt/0000ffff.clo"},
      {{3, 1, 2, 0}, 0, 'H', "/ftn/out", "/ftn/out/00010002.hlo"},  // main zone unknown
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.flow_file);
    std::string directory = LinkDirectory(Native("/ftn/out"), c.link, c.main_zone);
    EXPECT_EQ(directory, Native(c.directory));
    EXPECT_EQ(FlowFilePath(directory, c.link, c.flavour), Native(c.flow_file));
  }
}

TEST(BsoNames, TrailingSeparatorAndBusyFlag) {
  LinkAddress link{2, 5020, 52, 0};
  EXPECT_EQ(ZoneDirectory(Native("/ftn/out/"), 2, 2), Native("/ftn/out"));
  EXPECT_EQ(ZoneDirectory(Native("/ftn/out/"), 1, 2), Native("/ftn/out.001"));
  EXPECT_EQ(BusyFlagPath(Native("/ftn/out"), link), Native("/ftn/out/139c0034.bsy"));
  EXPECT_EQ(BusyFlagOf(Native("/ftn/out/139c0034.clo")), Native("/ftn/out/139c0034.bsy"));
  EXPECT_EQ(BusyFlagOf(Native("/ftn/out/139c0034.pnt/00000007.hlo")),
            Native("/ftn/out/139c0034.pnt/00000007.bsy"));
}

TEST(BsoNames, FlavourLetters) {
  const std::pair<char, const char*> known[] = {
      {'H', "hlo"}, {'C', "clo"}, {'D', "dlo"}, {'I', "ilo"}, {'N', "flo"},
      {'h', "hlo"}, {'c', "clo"}, {'d', "dlo"}, {'i', "ilo"}, {'n', "flo"}};
  for (const auto& [letter, extension] : known)
    EXPECT_EQ(FlowExtension(letter), extension) << letter;
  for (char letter : {'\0', 'F', 'O', 'X', '&', ' '}) EXPECT_FALSE(FlowExtension(letter)) << letter;
}

TEST(BsoNames, FlavourChoice) {
  EXPECT_EQ(ChooseFlavour('C', 'H'), 'C');  // the link's own flavour wins
  EXPECT_EQ(ChooseFlavour('d', 'H'), 'D');
  EXPECT_EQ(ChooseFlavour(0, 'N'), 'N');    // else DEFAULTROUTEFLAGS
  EXPECT_EQ(ChooseFlavour('X', 'i'), 'I');  // an unknown link flavour falls back too
  EXPECT_EQ(ChooseFlavour(0, 0), 'H');      // else hold
  EXPECT_EQ(ChooseFlavour('X', 'Y'), 'H');
}

}  // namespace
}  // namespace tessera::binkley
