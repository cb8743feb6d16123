// index_equivalence_test.cc -- a run from the index files builds the configuration the text built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/config_dump_test_support.h"
#include "core/core_host_test_support.h"
#include "platform/clock.h"

namespace tessera::core::testing {
namespace {

// Runs `node` from the text, which writes the index files, makes `config_files` older
// than them and runs it again in `host`, from the index: the dump of the text run.
std::vector<std::string> TextRunThenIndexRun(const Node& node,
                                             const std::vector<std::string>& config_files,
                                             CoreHost& host) {
  // `host` was created by the caller before this function makes its own host, so the recorded
  // calls are shared between the two runs and have to be separated below.
  std::vector<std::string> from_text;
  {
    // The block ends the text run's host before the index run begins; only the dumped texts are
    // kept.
    CoreHost text_host;
    text_host.Run(node.path());
    from_text = Dump(text_host.setup());
  }
  // Taken after the text run, so a time 1000 seconds earlier is clearly before the index files
  // were written. `config_files` has to name the include files too, or one of them keeps its
  // recent time.
  const int64_t now = platform::SecondsSince1970();
  for (const std::string& name : config_files) platform::SetFileTime(node.File(name), now - 1000);
  // Drops what the text run logged. Otherwise its save message would still be there and fail the
  // check after the second run.
  CoreHost::Calls().clear();
  host.Run(node.path());
  // Guards the comparison made by the callers: a second run from the text would also give an equal
  // dump and prove nothing about the index.
  EXPECT_FALSE(CoreHost::Logged("*CORE.DLL: Save index config file."));
  return from_text;
}

TEST(IndexEquivalence, TheIndexRunBuildsWhatTheTextRunBuilt) {
  Node node;
  // Mixes given and omitted parts, as each must survive the index. NODE 2:5020/3 has only an
  // address, so it depends on the defaults; SAMPLE.NODELIST has no DESC and pauses a link written
  // as a bare -2; SAMPLE.PASS lists 2:5020/1 twice. One announce goes to an echo base, the other
  // to a destination address.
  node.Write("TESSERA.CFG",
             "ADDRESS 2:5020/1000 2:5020/1000.1\n"
             "NETMAIL " +
                 node.Dir("netmail") + " " + node.Dir("reply") +
                 "\n"
                 "LOG " +
                 node.Dir("log") +
                 "\n"
                 "ANNOUNCEDIR " +
                 node.Dir("announce") +
                 "\n"
                 "DEFAULTNODEFLAGS +L1+S10+W10\n"
                 "DEFAULTNODEGROUPS A\n"
                 "FILEECHO " +
                 node.Dir("files") +
                 "\n"
                 "ANNOUNCE J" +
                 node.Dir("msg") +
                 " 2:5020/1000 AB\n"
                 "ANNOUNCE T" +
                 node.Dir("net") +
                 " 2:5020/1000.1 * 2:5020/2\n"
                 "NEWAREAGROUP 2:5020/1 N $" +
                 node.Dir("new") +
                 " 2:5020/1000 -S5-V 2:5020/2\n"
                 "NEWAREAGROUP 2:5020/2 B 2:5020/1000.1 -R7 2:5020/1 2:5020/2\n"
                 "FECHODESCDIR " +
                 node.Dir("desc") +
                 "\n"
                 "NODE 2:5020/1 UPSTREAM %AB +A+O5 &H \"Ivan Petrov\"\n"
                 "NODE 2:5020/2 SECRET2 %A -S3 \"Maria Ivanova\"\n"
                 "NODE 2:5020/1000.5 POINT5 %A +L0 \"Point Five\"\n"
                 "NODE 2:5020/3\n"
                 "FECHOAREA SAMPLE.FILES\n"
                 "DESC \"Files of the sample node\"\n"
                 "PATH " +
                 node.Dir("files/sample.files") +
                 "\n"
                 "GROUP A\n"
                 "LINKS 2:5020/1 2:5020/2 2:5020/1000.5\n"
                 "FECHOAREA SAMPLE.NODELIST\n"
                 "PATH " +
                 node.Dir("files/sample.nodelist") +
                 "\n"
                 "FLAGS -S5 -R5 -P2:5020/1000.1\n"
                 "GROUP AB\n"
                 "LINKS 2:5020/1 -2 2:5020/3\n"
                 "FECHOAREA SAMPLE.PASS\n"
                 "DESC Passthrough area\n"
                 "PATH " +
                 node.Dir("files/sample.pass") +
                 "\n"
                 "FLAGS -0 -V\n"
                 "GROUP B\n"
                 "LINKS 2:5020/1 2:5020/2 2:5020/1\n");
  // More links than the first part of a FILEECHO.CIX record holds, then a fileecho with few.
  std::string many_nodes;
  std::string many_links;
  // Forty nodes in net 5021, with the LINKS lines broken after every tenth. Forty is a multiple of
  // ten, so the last line is closed as well.
  for (int i = 1; i <= 40; ++i) {
    many_nodes += "NODE 2:5021/" + std::to_string(i) + "\n";
    many_links +=
        (i % 10 == 1 ? "LINKS" : "") + (" 2:5021/" + std::to_string(i)) + (i % 10 == 0 ? "\n" : "");
  }
  node.Write("LINKS.CFG", many_nodes);
  // Appends to the text written above. The include comes before the two fileechos that link to its
  // nodes, and it names the file in lower case although it was written as LINKS.CFG.
  node.Write("TESSERA.CFG", node.Bytes("TESSERA.CFG") +
                                "INCLUDE links.cfg\n"
                                "FECHOAREA MANY\nPATH " +
                                node.Dir("files/many") + "\nGROUP A\n" + many_links +
                                "FECHOAREA FEW\nPATH " + node.Dir("files/few") +
                                "\nGROUP A\nLINKS 2:5021/7\n");
  std::filesystem::create_directories(node.Dir("desc"));
  // SAMPLE.PASS also has a DESC line of its own, so the index run has to settle the two
  // descriptions just as the text run did. OTHER.AREA belongs to no fileecho.
  node.Write("desc/areas.lst", "OTHER.AREA From the description file\nSAMPLE.PASS Not this one\n");

  CoreHost host;
  const std::vector<std::string> from_text =
      TextRunThenIndexRun(node, {"TESSERA.CFG", "LINKS.CFG"}, host);
  for (const char* name :
       {"SETUP.CIX", "FELIST.CIX", "ANNOUNCE.CIX", "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX"})
    EXPECT_TRUE(node.Exists(name)) << name;
  // Covers the whole configuration, but would also hold if both runs lost the same item. The
  // counts below rule that out for the long and the short fileecho.
  EXPECT_EQ(Dump(host.setup()), from_text);
  // Three SAMPLE fileechos, then MANY and FEW. It has to stop the test, because items 3 and 4 are
  // read next.
  ASSERT_EQ(support::ListCount(host.setup().fileechos), 5);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(host.setup().fileechos, 3)->subscriptions), 40);
  // A single link here shows that the long record before it did not run over into this one.
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(host.setup().fileechos, 4)->subscriptions), 1);
}

// The LINKS lines of `addresses` as the robot writes them: each address relative to the
// one before it (the previous address carries over from the block before), every seventh
// paused, a new "Links" line once the text passes 100 characters.
std::string RelativeLinks(const std::vector<TsShortAddress>& addresses) {
  std::string lines, text;
  for (std::size_t k = 0; k < addresses.size(); ++k) {
    const TsShortAddress& a = addresses[k];
    // Taken from the list and not from the current line, so addresses stay relative across a line
    // break.
    const TsShortAddress* before = k == 0 ? nullptr : &addresses[k - 1];
    std::string word = std::to_string(a.node) + (a.point != 0 ? "." + std::to_string(a.point) : "");
    // A point of the node just written needs only its point: 4 followed by 4.1 gives "4 .1". After
    // another node it keeps both numbers, as in "20.1" after 15.
    if (before != nullptr && before->net == a.net && before->node == a.node && a.point != 0) {
      word = "." + std::to_string(a.point);
    } else if (before == nullptr || before->net != a.net) {
      // A new net has to be written out. After 5020/30, node 1 of the next net becomes "5021/1".
      word = std::to_string(a.net) + "/" + word;
    }
    // Only the first address names the zone; later ones inherit it. The first six links of the
    // test below give "2:5020/1 2 3 -4 .1 5".
    if (k == 0 && a.net == 5020) word = "2:" + word;
    text += (k % 7 == 3 ? "-" : "") + word + " ";
    // The last address closes the line even when it is short. Each word ends in a blank, so the
    // final one is removed before the line is written.
    if (text.size() > 100 || k + 1 == addresses.size()) {
      text.pop_back();
      lines += "Links     " + text + "\n";
      text.clear();
    }
  }
  return lines;
}

// The kind of node bench/gen_partial_node.py makes: points, abbreviated and paused LINKS
// addresses, keywords in mixed case, fileechos in nested include files named without a
// path, one fileecho with more links than the first part of a FILEECHO.CIX record holds.
// (Every fileecho has a group: one without comes back with the default group.)
TEST(IndexEquivalence, AbbreviatedAndPausedLinksInIncludeFiles) {
  Node node;
  node.Write("TESSERA.CFG", "ADDRESS 2:5020/1000 2:5020/1000.1\nLOG " + node.Dir("log") +
                                "\nDEFAULTNODEFLAGS +L1+S10+W10\nDEFAULTNODEGROUPS A\n"
                                "FILEECHO " +
                                node.Dir("files") + "\nInclude nodes.cfg\ninclude AREAS.CFG\n");
  // Collected in the order of the NODE lines, so the fileechos below can pick their links by
  // position.
  std::vector<TsShortAddress> links;
  std::string nodes;
  for (uint16_t net : {5020, 5021}) {
    for (uint16_t number = 1; number <= 30; ++number) {
      for (uint16_t point : {0, 1}) {
        // Only every fourth node has a point. Each net therefore gives 30 nodes and 7 points, 37
        // links, and both together 74.
        if (point != 0 && number % 4 != 0) continue;
        links.push_back(TsShortAddress{2, net, number, point});
        // The remainders used for the three levels are single digits, so each number has exactly
        // six digits after its five zeros.
        const int level = number % 3;
        nodes += "Node " + support::PrintAddress(links.back()) + " PW" + std::to_string(number) +
                 " +A-L00000" + std::to_string(level) + "+S00000" + std::to_string(number % 9) +
                 "+W00000" + std::to_string(number % 7) + " %AB &H \"Sysop " +
                 std::to_string(number) + "\"\n";
      }
    }
  }
  node.Write("nodes.cfg", nodes);
  // Takes every `step`-th link from `first` on, until it has `count` of them or the list ends.
  // AREA.SPARSE starts at 3 with step 7 and takes nine, the last at position 59 of 74.
  auto block = [&](const std::string& name, const std::string& flags, std::size_t first,
                   std::size_t count, std::size_t step) {
    std::vector<TsShortAddress> chosen;
    for (std::size_t i = first; chosen.size() < count && i < links.size(); i += step)
      chosen.push_back(links[i]);
    return "FechoArea " + name + "\nDesc \"Files of " + name + "\"\nPath " +
           node.Dir("files/" + name) + "\nGroup A\nFlags " + flags + "\n" + RelativeLinks(chosen);
  };
  // AREA.BIG takes 60 links and so crosses from net 5020 into 5021 after the 37th. AREA.STRAY
  // names a system without a NODE line, a paused one and a word that is no address. The include
  // stands first here, yet its fileecho comes last in the list.
  node.Write("areas.cfg", "INCLUDE more.cfg\n" + block("AREA.ONE", "-S3 -R2", 0, 12, 1) +
                              block("AREA.BIG", "-S8 -R6 -0", 0, 60, 1) +
                              block("AREA.SPARSE", "-V", 3, 9, 7) + "FechoArea AREA.STRAY\nPath " +
                              node.Dir("files/stray") +
                              "\nGroup B\nLinks 2:5020/999 -2:5020/4 x:y\n");
  // Read after areas.cfg: its first partial address counts from AREA.STRAY's last one.
  node.Write("more.cfg", "FechoArea AREA.MORE\nPath " + node.Dir("files/more") +
                             "\nGroup B\nLinks 8 .1 -9 5021/12 .1\n");

  CoreHost host;
  // All four files are made older, including more.cfg, which is reached only through areas.cfg.
  const std::vector<std::string> from_text =
      TextRunThenIndexRun(node, {"TESSERA.CFG", "nodes.cfg", "areas.cfg", "more.cfg"}, host);
  EXPECT_TRUE(node.Exists("FILEECHO.CIX"));
  EXPECT_EQ(Dump(host.setup()), from_text);
  const TsList* fileechos = host.setup().fileechos;
  // AREA.ONE, AREA.BIG, AREA.SPARSE, AREA.STRAY and AREA.MORE, in that order. AREA.STRAY is
  // covered by the comparison of the dumps alone.
  ASSERT_EQ(support::ListCount(fileechos), 5);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(fileechos, 0)->subscriptions), 12);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(fileechos, 1)->subscriptions), 60);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(fileechos, 2)->subscriptions), 9);
  // Item 4 is the fileecho from more.cfg. Its line "8 .1 -9 5021/12 .1" must give five full
  // addresses.
  const TsList* more = Item<TsFileecho>(fileechos, 4)->subscriptions;
  ASSERT_EQ(support::ListCount(more), 5);
  // The number after the last slash is the address flag, 1 for active and 0 for paused. Zone 2 and
  // net 5020 are not in the line but carried over from the file before.
  EXPECT_EQ(AddressText(Item<TsSubscription>(more, 0)->address), "2:5020/8.0/1");
  EXPECT_EQ(AddressText(Item<TsSubscription>(more, 1)->address), "2:5020/8.1/1");
  EXPECT_EQ(AddressText(Item<TsSubscription>(more, 2)->address), "2:5020/9.0/0");
  // The second .1 belongs to 5021/12, so the base must have moved on from node 9 and its net.
  EXPECT_EQ(AddressText(Item<TsSubscription>(more, 4)->address), "2:5021/12.1/1");
}

}  // namespace
}  // namespace tessera::core::testing
