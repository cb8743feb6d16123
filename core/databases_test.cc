// databases_test.cc -- COMPRESS.CFG, FORWARD.DAT and HATCH.DAT read through CORE.DLL.
#include <gtest/gtest.h>

#include "core/core_host_test_support.h"

namespace tessera::core::testing {
namespace {

class Databases : public ::testing::Test {
 protected:
  void Run() {
    node_.Config("");
    host_.Run(node_.path());
  }
  const TsArchiver* Archiver(int32_t i) { return Item<TsArchiver>(host_.setup().archivers, i); }
  std::string Signature(const TsArchiver* a) {
    return std::string(reinterpret_cast<const char*>(a->signature + 1), a->signature[0]);
  }

  Node node_;
  CoreHost host_;
};

// "sh" is on every PATH; "no-such-archiver-program" on none.
TEST_F(Databases, ArchiverBlocks) {
  node_.Write("COMPRESS.CFG",
              "ARCHIVER zip\nIDENT 0,504b0304\nADD     sh -c \"zip -j @ARCHIVE @FILE\"  \nADD sh second\n"
              "EXTRACT sh unzip -o @ARCHIVE\nCOMMENT_ADD sh zip -z @ARCHIVE\n"
              "ARCHIVER ARJ\nIDENT 1a,60EA\nADD no-such-archiver-program a @ARCHIVE\n"
              "ARCHIVER ODD\nIDENT 0,123\nADD sh x\n"
              "ARCHIVER NOIDENT\nADD sh ignored\nEXTRACT sh kept\n");
  Run();
  ASSERT_EQ(support::ListCount(host_.setup().archivers), 3);
  const TsArchiver* zip = Archiver(0);
  EXPECT_EQ(Or(zip->name), "ZIP");
  EXPECT_EQ(+(zip->offset), 0);
  EXPECT_EQ(Signature(zip), std::string("PK\x03\x04"));
  EXPECT_EQ(Or(zip->add), "sh -c \"zip -j @ARCHIVE @FILE\"");
  EXPECT_EQ(Or(zip->extract), "sh unzip -o @ARCHIVE");
  EXPECT_EQ(Or(zip->comment), "sh zip -z @ARCHIVE");
  const TsArchiver* odd = Archiver(1);
  EXPECT_EQ(Or(odd->name), "ODD");
  EXPECT_EQ(+(odd->signature[0]), 0);
  EXPECT_EQ(+(odd->add), nullptr);
  const TsArchiver* no_ident = Archiver(2);
  EXPECT_EQ(+(no_ident->add), nullptr);
  EXPECT_EQ(Or(no_ident->extract), "sh kept");
  EXPECT_TRUE(CoreHost::Logged("!IDENT must be parity: 0 -> 00, 1 -> 01 and etc."));
  EXPECT_TRUE(CoreHost::Logged("+CORE.DLL: Reading COMPRESS.CFG"));
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 3 arc-record sucessfully readed."));
}

TEST_F(Databases, IdentErrorsAndRepeatedNames) {
  node_.Write("COMPRESS.CFG",
              "ARCHIVER A\nIDENT X1,00\nADD sh bad\nARCHIVER A\nIDENT 10,zz01\nADD sh good\n"
              "ARCHIVER B\nIDENT 2,00\nARCHIVER B\nIDENT 3,00\n");
  Run();
  ASSERT_EQ(support::ListCount(host_.setup().archivers), 4);
  EXPECT_EQ(Or(Archiver(0)->add), "sh good");
  EXPECT_EQ(+(Archiver(0)->offset), 16);
  EXPECT_EQ(Signature(Archiver(0)), std::string("\x00\x01", 2));
  EXPECT_EQ(Or(Archiver(1)->add), "sh good");
  EXPECT_EQ(+(Archiver(2)->offset), 2);
  EXPECT_EQ(+(Archiver(3)->offset), 2);  // both records come from the first block
  EXPECT_TRUE(CoreHost::Logged("!Unable detect offset in IDENT variable! Error: 1"));
  EXPECT_TRUE(CoreHost::Logged("!Unable get IDENT main code! Error: 1"));
}

TEST_F(Databases, MissingCompressCfg) {
  Run();
  EXPECT_EQ(support::ListCount(host_.setup().archivers), 0);
  EXPECT_TRUE(CoreHost::Logged("!CORE.DLL: Unable open " + node_.File("COMPRESS.CFG") + " (2)"));
}

TEST_F(Databases, ForwardDatIsSortedAndKeepsTheFirstOfEqualKeys) {
  node_.Write("FORWARD.DAT",
              "2:5020/1 ZETA 2:5020/7 x\n2:5020/1 alpha 2:5020/8\nshort line\n"
              "first alpha 2:5020/8 dup\n2:5020/1 ALPHA nonsense\n");
  Run();
  const TsList* forwards = host_.setup().forwards;
  ASSERT_EQ(support::ListCount(forwards), 3);
  const auto* zero = Item<TsForward>(forwards, 0);
  EXPECT_EQ(Or(zero->second), "ALPHA");
  EXPECT_EQ(+(zero->address.zone), 0);
  EXPECT_EQ(+(zero->address.net), 0);
  const auto* kept = Item<TsForward>(forwards, 1);
  EXPECT_EQ(Or(kept->first), "2:5020/1");
  EXPECT_EQ(+(kept->fourth), nullptr);
  EXPECT_EQ(Or(Item<TsForward>(forwards, 2)->second), "ZETA");
  EXPECT_EQ(Or(Item<TsForward>(forwards, 2)->fourth), "X");
  // The count is of the lines read as entries, the duplicate that was not kept included.
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 4 forward records found and sucessfully readed."));
}

TEST_F(Databases, HatchDat) {
  node_.Write("HATCH.DAT", "one area file.zip 1234abcd\ntoo few words\na b c d e.tic f\n");
  Run();
  const TsList* hatches = host_.setup().hatches;
  ASSERT_EQ(support::ListCount(hatches), 2);
  const auto* first = Item<TsHatch>(hatches, 0);
  EXPECT_EQ(Or(first->fileecho), "AREA");
  EXPECT_EQ(Or(first->first), "ONE");
  EXPECT_EQ(Or(first->file), "FILE.ZIP");
  EXPECT_EQ(Or(first->crc), "1234ABCD");
  EXPECT_EQ(+(first->tic), nullptr);
  EXPECT_EQ(Or(Item<TsHatch>(hatches, 1)->tic), "E.TIC");
  EXPECT_TRUE(CoreHost::Logged("ICORE.DLL: 2 files for hatch found and sucessfully readed."));
}

TEST_F(Databases, MissingForwardAndHatchFilesGiveEmptyLists) {
  Run();
  ASSERT_NE(+(host_.setup().forwards), nullptr);
  ASSERT_NE(+(host_.setup().hatches), nullptr);
  EXPECT_EQ(+(host_.setup().forwards->count), 0);
  EXPECT_EQ(+(host_.setup().hatches->count), 0);
}

}  // namespace
}  // namespace tessera::core::testing
