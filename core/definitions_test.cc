// definitions_test.cc -- ANNOUNCE, NEWAREAGROUP, UPLINK and fileecho description files.
#include <gtest/gtest.h>

#include "core/core_host_test_support.h"
#include "core/fileecho_flags.h"

namespace tessera::core::testing {
namespace {

class Definitions : public ::testing::Test {
 protected:
  void Run(const std::string& body) {
    node_.Config(body);
    host_.Run(node_.path());
  }
  const TsSetup& setup() { return host_.setup(); }

  Node node_;
  CoreHost host_;
};

std::vector<std::string> AddressTexts(const TsList* list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < support::ListCount(list); ++i)
    texts.push_back(support::PrintAddress(*Item<TsAddress>(list, i)));
  return texts;
}

std::vector<std::string> Entries(const TsList* list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < support::ListCount(list); ++i) {
    const auto* entry = Item<TsDescription>(list, i);
    texts.push_back(Or(entry->name) + "=" + Or(entry->description));
  }
  return texts;
}

TEST_F(Definitions, AnnounceLines) {
  Run("ANNOUNCE $c:\\base\\files 2:5020/1000\nannounce jbase 2:5020/1000 ab 2:5020/1\n"
      "ANNOUNCE tbase bad\nANNOUNCE tbase 2:5020/1 * bad\n");
  ASSERT_EQ(support::ListCount(setup().announces), 2);
  const auto* echo = Item<TsAnnounce>(setup().announces, 0);
  EXPECT_EQ(+(echo->base_format), 2);
  EXPECT_EQ(Or(echo->base_path), "C:\\BASE\\FILES");
  EXPECT_EQ(Or(echo->groups), "*");
  EXPECT_EQ(+(echo->destination), nullptr);
  EXPECT_EQ(+(echo->reserved), nullptr);
  const auto* netmail = Item<TsAnnounce>(setup().announces, 1);
  EXPECT_EQ(+(netmail->base_format), 3);
  EXPECT_EQ(Or(netmail->groups), "AB");
  ASSERT_NE(+(netmail->destination), nullptr);
  EXPECT_EQ(support::PrintAddress(*netmail->destination), "2:5020/1.0");
  std::vector<std::string> lines = CoreHost::LogLines();
  auto at = std::find(lines.begin(), lines.end(), "?CORE.DLL: BAD");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "!CORE.DLL: From Address in Announce to bad, area skipped!");
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Destination Address in Announce to bad, area skipped!"));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 2 announce definition succesfully readed."));
}

TEST_F(Definitions, NewAreaGroupWithHatchAndLinks) {
  Run("FILEECHO " + node_.File("fe") +
      "\nNEWAREAGROUP 2:5020/1 a 2:5020/2 2:5020/3 2:5020/4\n"
      "NEWAREAGROUP 2:5020/5 B $/base/dir/ -P2:5020/6 -S10 -0-V nonsense 2:5020/7\n"
      "NEWAREAGROUP 2:5020/8 C -S10 2:5020/9\nNEWAREAGROUP nothing\n"
      "NEWAREAGROUP 2:5020/10 D $\\base\\other\\\n");
  ASSERT_EQ(support::ListCount(setup().new_area_groups), 4);
  const auto* plain = Item<TsNewAreaGroup>(setup().new_area_groups, 0);
  EXPECT_EQ(+(plain->group), 'A');
  EXPECT_EQ(Or(plain->base_path), Or(setup().fileecho_dir));
  ASSERT_NE(+(plain->flags), nullptr);
  EXPECT_EQ(support::PrintAddress(*plain->flags->hatch_address), "2:5020/2.0");
  EXPECT_EQ(AddressTexts(plain->links), (std::vector<std::string>{"2:5020/3.0", "2:5020/4.0"}));

  const auto* full = Item<TsNewAreaGroup>(setup().new_area_groups, 1);
  EXPECT_EQ(Or(full->base_path), platform::NativeSeparators("/BASE/DIR"));
  ASSERT_NE(+(full->flags), nullptr);
  EXPECT_EQ(RenderFileechoFlags(*full->flags), "-P2:5020/6.0 -S000010 -0 -V");
  EXPECT_EQ(AddressTexts(full->links), std::vector<std::string>{"2:5020/7.0"});

  const auto* lost = Item<TsNewAreaGroup>(setup().new_area_groups, 2);
  EXPECT_EQ(+(lost->flags), nullptr);
  EXPECT_EQ(AddressTexts(lost->links), std::vector<std::string>{"2:5020/9.0"});
  // A backslash is a separator in a configured path, and the trailing one is removed.
  EXPECT_EQ(Or(Item<TsNewAreaGroup>(setup().new_area_groups, 3)->base_path),
            platform::NativeSeparators("\\BASE\\OTHER"));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 4 newareagroup definition succesfully readed."));
}

TEST_F(Definitions, UplinksWithOptionsAndAreas) {
  node_.Write("AREAS.LST", "AREA1 First area\n\nAREA2   Second  \nAREA1 again\n");
  Run("NODE 2:5020/1 +L1\nNODE 2:5020/2\n"
      "UPLINK 2:5020/1 -+-C-L12-P2:5020/1000-N allfix area3 @areas.lst AREA3\n"
      "UPLINK 2:5020/2 ALLFIX\nUPLINK 2:5020/9 ALLFIX A\nUPLINK bad\nUPLINK 2:5020/2 -Pxx FILEFIX "
      "A\n"
      "UPLINK 2:5020/2\nUPLINK 2:5020/2 ALLFIX @none.lst\n");
  ASSERT_EQ(support::ListCount(setup().uplinks), 7);
  const auto* first = Item<TsUplink>(setup().uplinks, 0);
  EXPECT_EQ(support::PrintAddress(first->address), "2:5020/1.0");
  EXPECT_EQ(+(first->options.plus), 1);
  EXPECT_EQ(+(first->options.c), 1);
  EXPECT_EQ(+(first->options.n), 1);
  EXPECT_EQ(+(first->options.a), 0);
  EXPECT_EQ(+(first->options.min_level), 12);
  EXPECT_EQ(support::PrintAddress(first->options.from), "2:5020/1000.0");
  EXPECT_EQ(Or(first->robot_type), "ALLFIX");
  EXPECT_EQ(Entries(first->areas), (std::vector<std::string>{"AREA1=First area", "AREA2=Second",
                                                             "AREA3=Description not avaiable"}));
  EXPECT_EQ(+(Item<TsUplink>(setup().uplinks, 2)->address.zone), 0);
  EXPECT_EQ(+(Item<TsUplink>(setup().uplinks, 4)->options.from.zone), 0);
  for (const char* line : {"?CORE.DLL: Error in UPLINK: List is empty!",
                           "!CORE.DLL: Error in UPLINK: 2:5020/9 <- address is unknown!",
                           "!CORE.DLL: Error in UPLINK: BAD <- address is bad!",
                           "!CORE.DLL: Error in UPLINK: Only allfix type support!",
                           "!CORE.DLL: Error in UPLINK: From (XX) address is bad!",
                           "!CORE.DLL: Error in UPLINK: operator missed!",
                           "!CORE.DLL: Error in UPLINK: File NONE.LST not found!",
                           "ICORE.DLL: 7 uplinks succesfully readed."}) {
    EXPECT_TRUE(CoreHost::Logged(line)) << line;
  }
}

// Descriptions only lose their blanks: one or two characters with a blank around them stay.
TEST_F(Definitions, ShortDescriptionsKeepTheirText) {
  std::filesystem::create_directories(node_.File("desc"));
  node_.Write("desc/one.txt", "FROMFILE x\nPADDED  y \n");
  node_.Write("AREAS.LST", "OFFERED z\nWIDE ab \n");
  Run("FECHODESCDIR " + node_.File("desc") +
      "\nNODE 2:5020/1\nUPLINK 2:5020/1 ALLFIX @areas.lst\n" +
      "FECHOAREA ONE\nDESC w\nFECHOAREA TWO\nDESC  v \n");
  EXPECT_EQ(Or(Item<TsFileecho>(setup().fileechos, 0)->description), "w");
  EXPECT_EQ(Or(Item<TsFileecho>(setup().fileechos, 1)->description), "v");
  EXPECT_EQ(Entries(setup().descriptions),
            (std::vector<std::string>{"FROMFILE=x", "ONE=w", "PADDED=y", "TWO=v"}));
  ASSERT_EQ(support::ListCount(setup().uplinks), 1);
  EXPECT_EQ(Entries(Item<TsUplink>(setup().uplinks, 0)->areas),
            (std::vector<std::string>{"OFFERED=z", "WIDE=ab"}));
}

TEST_F(Definitions, DescriptionFilesAddOnlyUnknownNames) {
  std::filesystem::create_directories(node_.File("desc"));
  node_.Write("desc/one.txt",
              "; comment\nOWN from file\nOTHER  Other area  \nlist,Desc one,more\n\n");
  Run("FECHODESCDIR " + node_.File("desc") + "\nFECHOAREA OWN\nFECHOAREA TWO\nDESC Two\n");
  EXPECT_EQ(
      Entries(setup().descriptions),
      (std::vector<std::string>{"LIST=DESC ONE", "OTHER=Other area", "OWN=<null>", "TWO=Two"}));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 4 fechoarea succesfully descripted."));
}

}  // namespace
}  // namespace tessera::core::testing
