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

TEST(IndexEquivalence, TheIndexRunBuildsWhatTheTextRunBuilt) {
  Node node;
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
  for (int i = 1; i <= 40; ++i) {
    many_nodes += "NODE 2:5021/" + std::to_string(i) + "\n";
    many_links +=
        (i % 10 == 1 ? "LINKS" : "") + (" 2:5021/" + std::to_string(i)) + (i % 10 == 0 ? "\n" : "");
  }
  node.Write("LINKS.CFG", many_nodes);
  node.Write("TESSERA.CFG", node.Bytes("TESSERA.CFG") +
                                "INCLUDE links.cfg\n"
                                "FECHOAREA MANY\nPATH " +
                                node.Dir("files/many") + "\nGROUP A\n" + many_links +
                                "FECHOAREA FEW\nPATH " + node.Dir("files/few") +
                                "\nGROUP A\nLINKS 2:5021/7\n");
  std::filesystem::create_directories(node.Dir("desc"));
  node.Write("desc/areas.lst", "OTHER.AREA From the description file\nSAMPLE.PASS Not this one\n");

  std::vector<std::string> from_text;
  {
    CoreHost host;
    host.Run(node.path());
    from_text = Dump(host.setup());
  }
  const int64_t now = platform::SecondsSince1970();
  for (const char* name : {"TESSERA.CFG", "LINKS.CFG"})
    platform::SetFileTime(node.File(name), now - 1000);
  for (const char* name :
       {"SETUP.CIX", "FELIST.CIX", "ANNOUNCE.CIX", "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX"})
    ASSERT_TRUE(node.Exists(name)) << name;

  CoreHost host;
  host.Run(node.path());
  EXPECT_FALSE(CoreHost::Logged("*CORE.DLL: Save index config file."));
  EXPECT_EQ(Dump(host.setup()), from_text);
  ASSERT_EQ(support::ListCount(host.setup().fileechos), 5);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(host.setup().fileechos, 3)->subscriptions), 40);
  EXPECT_EQ(support::ListCount(Item<TsFileecho>(host.setup().fileechos, 4)->subscriptions), 1);
}

}  // namespace
}  // namespace tessera::core::testing
