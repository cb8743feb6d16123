// new_fileecho_test.cc -- fileechos created for TICs from uplinks: the block, the record, the
// directory, forwarded requests, and every refusal.
#include "toss/new_fileecho.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/address.h"
#include "support/fileecho_flags.h"
#include "support/forward_database.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/test_helpers.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;
using testing::Address;
using testing::MakeTic;

// Runs CreateFileecho against a real TESSERA.CFG in a temporary folder and compares what it leaves
// behind: the appended text, the directory, the record in the setup, FORWARD.DAT and the log. The
// fixture builds a setup by hand with links, new-area groups and empty lists, and the tests adjust
// it before they call Create. Each captured log line starts with its level character, so the
// expected texts begin with "!", "I" or "*". This text is the config before a creation, and
// Appended cuts it off again by its length.
constexpr const char* kConfig = "ADDRESS 2:5020/1000\r\n";

// Frees a record together with the texts, flags and subscription addresses it owns. It works on a
// copy of the flags, which holds the same pointers; the stale ones left in the record are not read
// again, because the record itself is freed at the end.
void DisposeFileecho(void* item) {
  auto* fileecho = static_cast<TsFileecho*>(item);
  std::free(fileecho->name);
  std::free(fileecho->path);
  std::free(fileecho->description);
  std::free(fileecho->group);
  TsFileechoFlags flags = fileecho->flags;
  support::DisposeFileechoFlags(&flags);
  for (int32_t i = 0; i < support::ListCount(fileecho->subscriptions); ++i) {
    support::DisposeAddress(
        static_cast<TsSubscription*>(support::ListItem(fileecho->subscriptions, i))->address);
  }
  support::DisposeList(fileecho->subscriptions, nullptr);
  std::free(fileecho);
}

// Frees a group and what it owns. The flags are a separate allocation, so their contents go first
// and then the block that held them.
void DisposeGroup(void* item) {
  auto* group = static_cast<TsNewAreaGroup*>(item);
  support::DisposeAddress(group->uplink);
  std::free(group->base_path);
  support::DisposeList(group->links, support::DisposeAddress);
  if (group->flags != nullptr) {
    support::DisposeFileechoFlags(group->flags);
    std::free(group->flags);
  }
  std::free(group);
}

void DisposeLink(void* item) {
  auto* link = static_cast<TsLink*>(item);
  support::DisposeAddress(link->address);
  std::free(link);
}

// Node 2:5020/1000 with the links 2:5020/1 (+A), 2:5020/2 (no A), 2:5020/3 and 2:5020/4, and
// new-area groups: 2:5020/1 "A" (base FILES, link 2:5020/3) and a second one "B" that is never
// used, 2:5020/2 "C", 2:5020/9 (no link) "D".
class CreateFileechoTest : public ::testing::Test {
 protected:
  CreateFileechoTest() {
    home_ = dir_.path();
    base_ = dir_ / "FILES";
    dir_.Write("TESSERA.CFG", kConfig);
    // The setup keeps a bare pointer into home_, so home_ must not be changed or moved while the
    // setup is in use.
    setup_.home = home_.data();
    setup_.addresses = support::NewList();
    support::ListAppend(setup_.addresses, support::NewAddress(Address("2:5020/1000")));
    setup_.links = support::NewList();
    for (const char* link : {"2:5020/1", "2:5020/2", "2:5020/3", "2:5020/4"}) AddLink(link);
    // Of the four links this is the one allowed to create fileechos, which is why Create uses it
    // as the default sender.
    LinkFlags("2:5020/1")->a = 1;
    LinkFlags("2:5020/3")->level = 1;  // securities decide its mode
    setup_.new_area_groups = support::NewList();
    // The order matters: both this group and the next belong to 2:5020/1, and the tests expect the
    // first match, "A" with base_, to be taken. Group(0) refers to this one.
    AddGroup("2:5020/1", 'A', base_, {"2:5020/3"});
    AddGroup("2:5020/1", 'B', dir_ / "OTHER", {});
    AddGroup("2:5020/2", 'C', base_, {});
    AddGroup("2:5020/9", 'D', base_, {});
    setup_.fileechos = support::NewList();
    setup_.forwards = support::NewList();
  }
  ~CreateFileechoTest() override {
    support::DisposeList(setup_.addresses, support::DisposeAddress);
    support::DisposeList(setup_.links, DisposeLink);
    support::DisposeList(setup_.new_area_groups, DisposeGroup);
    support::DisposeList(setup_.fileechos, DisposeFileecho);
    for (int32_t i = 0; i < support::ListCount(setup_.forwards); ++i) {
      support::DisposeForward(static_cast<TsForward*>(support::ListItem(setup_.forwards, i)));
    }
    // The requests were disposed of one by one above, so the callback does nothing and only the
    // list is left to go.
    support::DisposeList(setup_.forwards, [](void*) {});
  }

  // The record is zeroed, so a new link starts with its switches off and level 0 until a test
  // changes them through LinkFlags.
  void AddLink(std::string_view address) {
    auto* link = static_cast<TsLink*>(std::calloc(1, sizeof(TsLink)));
    link->address = support::NewAddress(Address(address));
    support::ListAppend(setup_.links, link);
  }
  // Finds a link by comparing printed addresses, so "2:5020/1" and "2:5020/1.0" are the same. The
  // result points into the record, which lets callers change the setup in place; it is null for an
  // address that was not added, and the constructor uses it unchecked.
  TsLinkFlags* LinkFlags(std::string_view address) {
    for (int32_t i = 0; i < support::ListCount(setup_.links); ++i) {
      auto* link = static_cast<TsLink*>(support::ListItem(setup_.links, i));
      if (support::PrintAddress(*link->address) == support::PrintAddress(Address(address)))
        return &link->flags;
    }
    return nullptr;
  }
  // Appends a group without flags; a test that needs some allocates them itself, and DisposeGroup
  // frees them.
  TsNewAreaGroup* AddGroup(std::string_view uplink, char letter, const std::string& base,
                           const std::vector<std::string>& links) {
    auto* group = static_cast<TsNewAreaGroup*>(std::calloc(1, sizeof(TsNewAreaGroup)));
    group->uplink = support::NewAddress(Address(uplink));
    group->group = letter;
    group->base_path = support::CopyText(base.c_str());
    group->links = support::NewList();
    for (const std::string& link : links)
      support::ListAppend(group->links, support::NewAddress(Address(link)));
    support::ListAppend(setup_.new_area_groups, group);
    return group;
  }
  TsNewAreaGroup* Group(int index) {
    return static_cast<TsNewAreaGroup*>(support::ListItem(setup_.new_area_groups, index));
  }
  void Forward(std::string_view area, std::string_view requester, std::string_view flag = "") {
    support::AddForward(setup_, support::NewForward("1000", area, Address(requester), flag));
  }
  // Makes a TIC for `area` as if sent by `from`, swaps in the description and hands it to
  // CreateFileecho. The TIC is gone on return, so what the tests look at afterwards must not
  // depend on it.
  bool Create(std::string_view area, std::string_view from = "2:5020/1",
              std::string_view description = "Archive of Fido files") {
    TicPtr tic = MakeTic("FILE.ZIP", area, "00000000", from);
    tic->area_description = ReplaceText(tic->area_description, description);
    return CreateFileecho(setup_, *tic);
  }
  // What the creation appended to TESSERA.CFG.
  std::string Appended() const {
    const std::string config = TempDir::Read(dir_ / "TESSERA.CFG");
    // Needs a config at least as long as kConfig: substr throws when the start lies behind the end
    // of the text, so this can't be used once a test has removed the file.
    return config.substr(std::string(kConfig).size());
  }
  // The newest record is the last one in the list; null tells that nothing has been added.
  const TsFileecho* Created() const {
    return support::ListCount(setup_.fileechos) == 0
               ? nullptr
               : static_cast<const TsFileecho*>(
                     support::ListItem(setup_.fileechos, support::ListCount(setup_.fileechos) - 1));
  }

  TempDir dir_;
  LogCapture log_;
  std::string home_, base_;
  TsSetup setup_{};
};

TEST_F(CreateFileechoTest, AppendsTheBlockCreatesTheDirectoryAndAddsTheRecord) {
  TsFileechoFlags flags{};
  flags.send_security = 5;
  flags.hatch_address = support::NewAddress(Address("2:5020/1000.1"));
  // The struct is copied member by member, so the hatch address now belongs to the group and is
  // freed with it. The local copy must not be disposed of as well.
  Group(0)->flags = static_cast<TsFileechoFlags*>(std::malloc(sizeof(TsFileechoFlags)));
  *Group(0)->flags = flags;
  ASSERT_TRUE(Create("FIDO.FILES.ARCHIVE"));
  const std::string path = support::JoinPath(base_, "FIDOFILE.SAR");
  // The whole block is compared, so spacing and order count. The uplink comes first with its full
  // address, and the group's link 2:5020/3 is shortened to "3" because zone and net are the same.
  EXPECT_EQ(Appended(),
            "\r\nFechoArea FIDO.FILES.ARCHIVE\r\n"
            "Desc      \"Archive of Fido files\"\r\n"
            "Group     A\r\n"
            "Path      " +
                path +
                "\r\n"
                "Flags     -P2:5020/1000.1 -S000005\r\n"
                "Links     2:5020/1.0 3\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(log_.Has("ICreate new fecho: FIDO.FILES.ARCHIVE")) << log_.All();

  const TsFileecho* fileecho = Created();
  ASSERT_NE(fileecho, nullptr);
  EXPECT_STREQ(fileecho->name, "FIDO.FILES.ARCHIVE");
  EXPECT_EQ(TextOf(fileecho->path), path);
  EXPECT_STREQ(fileecho->description, "Archive of Fido files");
  EXPECT_STREQ(fileecho->group, "A");
  const TsFileechoFlags made = fileecho->flags;
  EXPECT_EQ(made.send_security, 5);
  EXPECT_EQ(support::PrintAddress(*made.hatch_address), "2:5020/1000.1");
  // Both addresses of the Links line have a link record, so both become subscriptions, in the
  // order of the line.
  ASSERT_EQ(support::ListCount(fileecho->subscriptions), 2);
  const auto* uplink =
      static_cast<const TsSubscription*>(support::ListItem(fileecho->subscriptions, 0));
  const auto* group_link =
      static_cast<const TsSubscription*>(support::ListItem(fileecho->subscriptions, 1));
  EXPECT_EQ(support::PrintAddress(*uplink->address), "2:5020/1.0");
  EXPECT_EQ(uplink->address->flag, 1);
  EXPECT_EQ(uplink->mode, '&');      // level 0
  EXPECT_EQ(group_link->mode, '+');  // level 1, S 0 below the send security 5
}

// The first three senders each get one check further: 2:5020/7 has no group, 2:5020/9 has a group
// but no link record, and 2:5020/2 has both but lacks the A switch. The remaining cases use the
// permitted uplink, so only the area name can be the reason. The long name has 37 characters, one
// more than allowed, and the carriage return is logged as a blank, which keeps the message on one
// line.
TEST_F(CreateFileechoTest, RefusesWithItsReasonAndWritesNothing) {
  struct Case {
    const char* what;
    const char* area;
    const char* from;
    std::string line;
  } cases[] = {
      {"no new-area group", "NEW.AREA", "2:5020/7",
       "!Uplink don't have parameters for creating new fechoarea (NEWAREAGROUP) [2:5020/7.0]"},
      {"a group but no link", "NEW.AREA", "2:5020/9", "!Unknown uplink [2:5020/9.0]"},
      {"no A switch", "NEW.AREA", "2:5020/2",
       "!Uplink [2:5020/2.0] don't access for create new fecho"},
      {"a control character", "NEW\rNODE", "2:5020/1",
       "!Fechoarea name \"NEW NODE\" holds blanks, control characters or more than 36 characters, "
       "new fecho not created"},
      {"a blank", "NEW AREA", "2:5020/1",
       "!Fechoarea name \"NEW AREA\" holds blanks, control characters or more than 36 characters, "
       "new fecho not created"},
      {"too long to match", "A23456789012345678901234567890123456X", "2:5020/1",
       "!Fechoarea name \"A23456789012345678901234567890123456X\" holds blanks, control characters "
       "or more than 36 characters, new fecho not created"},
      {"no directory name", "...", "2:5020/1",
       "!Fechoarea name ... gives no directory name, new fecho not created"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Create(c.area, c.from)) << c.what;
    EXPECT_TRUE(log_.Has(c.line)) << c.what << "\n" << log_.All();
  }
  // With long names the full stops stay, so these tags do give a name, but one that means the base
  // directory or its parent.
  setup_.long_names = 1;
  for (const char* area : {".", ".."}) {
    EXPECT_FALSE(Create(area)) << area;
    EXPECT_TRUE(log_.Has(std::string("!Fechoarea name ") + area +
                         " gives no directory name, new fecho not created"));
  }
  // Checked before the config is removed, and covers the refusals above all at once.
  EXPECT_EQ(Appended(), "");
  std::filesystem::remove(dir_ / "TESSERA.CFG");
  EXPECT_FALSE(Create("NEW.AREA"));
  EXPECT_TRUE(log_.Has("!Unable open config file: " + (dir_ / "TESSERA.CFG")));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TESSERA.CFG"));  // not created
  EXPECT_EQ(support::ListCount(setup_.fileechos), 0);
  EXPECT_FALSE(log_.All().find("ICreate new fecho") != std::string::npos);
  // The fixture only names the base and does not make it, so this shows that no refusal, the
  // failed opening of the config included, left a directory behind.
  EXPECT_FALSE(std::filesystem::exists(base_));
}

TEST_F(CreateFileechoTest, ForwardedRequestersAreSubscribedAndLeaveForwardDat) {
  // The requests are added out of order on purpose. As text, 2:463/10 sorts before 2:5020/10.1,
  // and that before 2:5020/4, because "1" is less than "4".
  Forward("NEW.AREA", "2:5020/4");
  Forward("NEW.AREA", "2:463/10");
  Forward("OTHER.AREA", "2:5020/4");
  Forward("NEW.AREA", "2:5020/10.1");
  ASSERT_TRUE(Create("NEW.AREA"));
  // The list is sorted by area, then by the requester as text.
  EXPECT_EQ(Appended().substr(Appended().find("Links")),
            "Links     2:5020/1.0 463/10 5020/10.1 4.0 3\r\n");
  // The two requesters without a link record leave the file as well, since they stand in the Links
  // line; only the request for the other area stays.
  EXPECT_EQ(TempDir::Read(dir_ / "FORWARD.DAT"), "1000 OTHER.AREA 2:5020/4.0 \r\n");
  EXPECT_EQ(support::ListCount(setup_.forwards), 1);
  EXPECT_EQ(support::ListCount(Created()->subscriptions),
            3);  // 2:463/10 and .1 have no link record
}

TEST_F(CreateFileechoTest, ARequestForAPassthroughAreaMakesItPassthrough) {
  // The group gets flags of its own so that the test can tell whether the request's "-0" replaces
  // them or is added to them.
  TsFileechoFlags flags{};
  flags.send_security = 5;
  Group(0)->flags = static_cast<TsFileechoFlags*>(std::malloc(sizeof(TsFileechoFlags)));
  *Group(0)->flags = flags;
  Forward("NEW.AREA", "2:5020/4", "-0");
  ASSERT_TRUE(Create("NEW.AREA"));
  // The line end right after "-0" proves that no group flag follows it.
  EXPECT_NE(Appended().find("\r\nFlags      -0\r\n"), std::string::npos) << Appended();
  EXPECT_TRUE(log_.Has("IFileecho NEW.AREA created in passtrough mode!"));
  const TsFileechoFlags made = Created()->flags;
  EXPECT_EQ(made.passthrough, 1);
  EXPECT_EQ(made.send_security, 0);  // the group's flags are dropped
  // The flag text names no hatch address, so the main address of the setup is taken.
  EXPECT_EQ(support::PrintAddress(*made.hatch_address), "2:5020/1000.0");
}

TEST_F(CreateFileechoTest, ThirtyLinksWrapIntoSeveralLines) {
  // Adds 29 links, each in a net of its own, so that none can be shortened to its node number. At
  // 8 characters each with the blank they make 232, enough for at least three lines of a little
  // over 100.
  for (int node = 100; node < 129; ++node) {
    support::ListAppend(Group(0)->links, support::NewAddress(Address("2:" + std::to_string(node) +
                                                                     "/" + std::to_string(node))));
  }
  ASSERT_TRUE(Create("NEW.AREA"));
  const std::string text = Appended();
  std::vector<std::string> links;
  // Collects the lines that start with the keyword, each cut before its line end, so the sizes
  // checked below count the text alone.
  for (size_t at = text.find("Links"); at != std::string::npos; at = text.find("Links", at + 1)) {
    links.push_back(text.substr(at, text.find("\r\n", at) - at));
  }
  EXPECT_GT(links.size(), 2u);
  // A line is written once its text passes 100 characters: it ends with the address that
  // took it there, less the blank after it.
  for (const std::string& line : links) EXPECT_LE(line.size(), 10u + 100u + 9u) << line;
  // The last link must be there too: what remains after the final full line has to be written as
  // well.
  EXPECT_NE(text.find(" 128/128\r\n"), std::string::npos) << text;
}

TEST_F(CreateFileechoTest, ADirectoryOfAnotherFileechoGetsACounter) {
  // The tag ABCDEFGHIJK gives the name ABCDEFGH.IJK. It is taken only if the directory exists and
  // a fileecho has it as its path, so both are set up.
  std::filesystem::create_directories(support::JoinPath(base_, "ABCDEFGH.IJK"));
  auto* other = static_cast<TsFileecho*>(std::calloc(1, sizeof(TsFileecho)));
  other->path = support::CopyText((support::JoinPath(base_, "ABCDEFGH.IJK")).c_str());
  support::ListAppend(setup_.fileechos, other);
  ASSERT_TRUE(Create("ABCDEFGHIJK"));
  EXPECT_EQ(TextOf(Created()->path), support::JoinPath(base_, "ABCDEFGH.IJ0"));
  EXPECT_TRUE(std::filesystem::is_directory(support::JoinPath(base_, "ABCDEFGH.IJ0")));
}

// A run killed after the block was written and before FORWARD.DAT was leaves requests of a
// fileecho the requesters have now: the next toss takes those out, and only those.
TEST_F(CreateFileechoTest, RequestsServedBeforeAKillLeaveForwardDatNextTime) {
  // Subscribes 2:5020/1 as the uplink and 2:5020/3 through the group. The requests are added
  // afterwards, so the creation itself can't take them out.
  ASSERT_TRUE(Create("NEW.AREA"));
  Forward("NEW.AREA", "2:5020/3");  // served: the group's link
  Forward("NEW.AREA", "2:5020/4");  // not subscribed
  Forward("OTHER.AREA", "2:5020/3");
  support::WriteForwardDatabase(setup_);
  // The creation has logged lines already; the count lets the comparison below see only what
  // DropServedForwards adds.
  const std::size_t before = log_.lines().size();
  FileechoNames names;
  DropServedForwards(setup_, names);
  EXPECT_EQ(TempDir::Read(dir_ / "FORWARD.DAT"),
            "1000 NEW.AREA 2:5020/4.0 \r\n1000 OTHER.AREA 2:5020/3.0 \r\n");
  EXPECT_EQ(support::ListCount(setup_.forwards), 2);
  EXPECT_EQ(std::vector<std::string>(log_.lines().begin() + before, log_.lines().end()),
            std::vector<std::string>{"*Forward request of 2:5020/3.0 for NEW.AREA was served "
                                     "already, taken out of FORWARD.DAT"});
  // With the file removed, a needless write would show by bringing it back.
  std::filesystem::remove(dir_ / "FORWARD.DAT");
  DropServedForwards(setup_, names);  // nothing more to take out: FORWARD.DAT is not written
  EXPECT_FALSE(std::filesystem::exists(dir_ / "FORWARD.DAT"));
}

TEST_F(CreateFileechoTest, AFailedWriteKeepsEveryForwardedRequest) {
  Forward("NEW.AREA", "2:5020/4");
  support::WriteForwardDatabase(setup_);
  const std::string before = TempDir::Read(dir_ / "FORWARD.DAT");
  std::filesystem::remove(dir_ / "TESSERA.CFG");
  // Opening /dev/full works and writing to it reports a full disk, so this reaches the write error
  // and not the refusal for a config that can't be opened.
  std::filesystem::create_symlink("/dev/full", dir_ / "TESSERA.CFG");  // every write fails
  EXPECT_FALSE(Create("NEW.AREA"));
  EXPECT_NE(log_.All().find("!Unable write config file: " + (dir_ / "TESSERA.CFG")),
            std::string::npos)
      << log_.All();
  // Both the file and the list must be unchanged: a request dropped here would be lost, as no
  // fileecho was made to serve it.
  EXPECT_EQ(TempDir::Read(dir_ / "FORWARD.DAT"), before);
  EXPECT_EQ(support::ListCount(setup_.forwards), 1);
  EXPECT_EQ(support::ListCount(setup_.fileechos), 0);
}

}  // namespace
}  // namespace tessera::toss
