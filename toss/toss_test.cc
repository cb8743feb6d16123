// toss_test.cc -- whole toss runs with a recording host: the steps of a TIC, the hooks and
// what each receives, skipped TICs, waiting for files, renamed files, hatches.
#include "toss/toss.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/list.h"
#include "support/paths.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

using testing::CrcOf;

// One call of a hook, as the record was when the hook got it.
struct HookCall {
  // Texts are copied into strings because the record's pointers are only good during the call: the
  // name of a TIC hook, for one, is freed right after it.
  std::string hook, tic_name, area, file, reason;
  int32_t total_size = 0, tics_found = 0, size = 0, stored = 0, exports = 0;
  uint8_t checked = 0;
  bool has_long_description = false;
};

class TossTest : public testing::PipelineFixture {
 protected:
  TossTest() {
    // The duplicate test below relies on the check being on.
    setup_.dupe_check = 1;
    setup_.dupe_limit = 1024;
    host_.on_hook = [this](const char* hook, TsTossStatus* status) {
      // toss_beforetoss gets a record without texts, and TextOf makes those read as empty.
      HookCall call{hook, std::string(TextOf(status->tic_name)), std::string(TextOf(status->area)),
                    std::string(TextOf(status->file)), std::string(TextOf(status->reason))};
      call.total_size = status->total_size;
      call.tics_found = status->tics_found;
      call.size = status->size;
      call.stored = status->stored;
      call.exports = status->exports;
      call.checked = status->checked;
      call.has_long_description = status->long_description != nullptr;
      hooks_.push_back(call);
    };
  }

  void Run() { Toss(setup_, host_); }

  std::vector<std::string> HookNames() const {
    std::vector<std::string> names;
    for (const HookCall& call : hooks_) names.push_back(call.hook);
    return names;
  }
  std::vector<std::string> InboundNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(inbound_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<HookCall> hooks_;
};

TEST_F(TossTest, AGoodTicIsStoredKeptRecordedAndSentToTheOtherLinks) {
  GoodTic();
  Run();
  EXPECT_EQ(Read("FIDO/FILE.ZIP"), "hello");
  EXPECT_NE(Read("ANNOUNCE/GOOD.TIC").find("Area FIDO.FILES"), std::string::npos);
  // Both the TIC and its file have left the inbound; .keep is the fixture's own file.
  EXPECT_EQ(InboundNames(), std::vector<std::string>{".keep"});
  EXPECT_FALSE(Exists("TOSS.JNL"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "DUPE/TESSERA.DUP"), 851u);
  const std::string file = dir_ / "FIDO/FILE.ZIP";
  // The TIC came from 9:999/58, so that link is not among those the file is sent to.
  EXPECT_EQ(host_.Calls("N "),
            (std::vector<std::string>{"N 9:999/1.0 " + file, "N 9:999/59.0 " + file}));
  EXPECT_EQ(host_.Calls("K ").size(), 2u);
  EXPECT_TRUE(
      log_.Has("*Tossing " + support::Upper(support::JoinPath(inbound_, "GOOD.TIC")) + " (1/1)"))
      << log_.All();
  EXPECT_TRUE(log_.Has("+Toss library started."));
  EXPECT_TRUE(log_.Has("+Toss library stopped."));
  EXPECT_TRUE(log_.Has("ITotal Statistic for 0001 tic file(s): "));
  // One export for each of the two sends above.
  EXPECT_TRUE(log_.Has("I  0002 total export to link(s);"));
  EXPECT_TRUE(log_.Has("IInfo only: Load 0 elements")) << log_.All();
}

TEST_F(TossTest, TheHooksInTheirOrderWithTheirFields) {
  // The LDesc line gives the TIC a long description, so the hooks that share its fields can be
  // told from those that do not.
  GoodTic("GOOD.TIC", "LDesc more\r\n");
  Run();
  EXPECT_EQ(HookNames(),
            (std::vector<std::string>{"toss_beforetoss", "toss_beforetic", "toss_updatescreen",
                                      "toss_updatescreen", "toss_updatescreen", "toss_aftertic",
                                      "toss_updatescreen", "toss_updatescreen"}));
  const HookCall& before = hooks_[0];
  // The file holds "hello", 5 bytes, and is the only one in the run.
  EXPECT_EQ(before.total_size, 5);
  EXPECT_EQ(before.tics_found, 1);
  EXPECT_EQ(before.tic_name, "");
  const HookCall& tic = hooks_[1];
  EXPECT_EQ(tic.tic_name, "GOOD.TIC");
  EXPECT_EQ(tic.area, "FIDO.FILES");
  EXPECT_EQ(tic.size, 5);
  // The total was set by toss_beforetoss and is carried over from the shared record.
  EXPECT_EQ(tic.total_size, 5);
  EXPECT_TRUE(tic.has_long_description);  // the TIC record's own list
  // After the read, after the check, after the store, then one per "Send to".
  EXPECT_EQ(hooks_[2].checked, 0);
  EXPECT_EQ(hooks_[3].checked, 1);
  EXPECT_EQ(hooks_[3].reason, "");
  EXPECT_FALSE(hooks_[3].has_long_description);  // toss_updatescreen sets no lists
  // The flag belongs to a single update: the one after the check sets it and the one after the
  // store clears it again.
  EXPECT_EQ(hooks_[4].checked, 0);
  EXPECT_EQ(hooks_[4].stored, 1);
  // toss_aftertic takes its counters from the shared record, so it shows the stored file only
  // because an update came in between.
  EXPECT_EQ(hooks_[5].stored, 1);
  // The last update follows the second send, so the count has reached 2 by then.
  EXPECT_EQ(hooks_[7].exports, 2);
  EXPECT_EQ(hooks_[7].file, "FILE.ZIP");
}

TEST_F(TossTest, AnEmptyInboundStillErasesHatchDat) {
  dir_.Write("HATCH.DAT", "1 FIDO.FILES FILE.ZIP 12345678 QZ000000.TIC\r\n");
  Run();
  EXPECT_FALSE(Exists("HATCH.DAT"));
  // With no TIC to work on, the run calls none of the other hooks.
  EXPECT_EQ(HookNames(), std::vector<std::string>{"toss_beforetoss"});
  EXPECT_TRUE(log_.Has("ITotal Statistic for 0000 tic file(s): ")) << log_.All();
  for (const std::string& line : log_.lines()) EXPECT_FALSE(line.starts_with("*Tossing")) << line;
}

TEST_F(TossTest, SkippedTicsStayInTheInbound) {
  // The first three cases are skipped without a message: no file name, no area, and a name that
  // starts with a dot. The others are logged because of a wildcard or a path in a name.
  const struct {
    const char* tic;
    const char* line;  // logged, empty for none
  } cases[] = {
      {"Area FIDO.FILES\r\n", ""},
      {"File FILE.ZIP\r\n", ""},
      {"Area FIDO.FILES\r\nFile .HIDDEN\r\n", ""},
      {"Area FIDO.FILES\r\nFile FILE?.ZIP\r\n",
       "!Strange filename FILE?.ZIP in file field. Tic skipped!"},
      {"Area FIDO.FILES\r\nFile *.ZIP\r\n", "!Strange filename *.ZIP in file field. Tic skipped!"},
      {"Area FIDO.FILES\r\nFile ../FIDO/FILE.ZIP\r\n",
       "!Strange filename ../FIDO/FILE.ZIP in file field. Tic skipped!"},
      {"Area FIDO.FILES\r\nFile FILE.ZIP\r\nReplaces ../FIDO/*\r\n",
       "!Strange filename ../FIDO/* in replaces field. Tic skipped!"},
  };
  // The files named by the TICs do exist, so a skip cannot be put down to a missing file. The
  // stored FILE.ZIP would show whether a "../" name had reached outside the inbound.
  Inbound("FILE.ZIP", "hello");
  Inbound(".HIDDEN", "secret");
  dir_.Write("FIDO/FILE.ZIP", "stored before");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tic);
    Inbound("SKIP.TIC", c.tic);
    // Otherwise a line logged for an earlier case could satisfy this one.
    support::testing::CapturedLines().clear();
    Run();
    EXPECT_TRUE(Exists("IN/SKIP.TIC"));
    EXPECT_EQ(Read("IN/FILE.ZIP"), "hello");
    EXPECT_EQ(Read("FIDO/FILE.ZIP"), "stored before");
    EXPECT_TRUE(std::string(c.line).empty() || log_.Has(c.line)) << log_.All();
    // A skipped TIC is not a refused one, so it does not count as bad.
    EXPECT_TRUE(log_.Has("I  0000 bad file(s);")) << log_.All();
  }
  EXPECT_TRUE(host_.Calls("N ").empty());
}

TEST_F(TossTest, ARefusedTicGoesToTheBadDirectoryAndIntoTheReport) {
  // Each report line is built from this template, here the TIC's name and the reason.
  dir_.Write("TPL/BADTICS.TPL", "@item@ticname@ @reason@\r\n");
  GoodTic();
  // The TIC is read in full before it is written back under the same name with the extra password
  // line.
  Inbound("GOOD.TIC", Read("IN/GOOD.TIC") + "Pw wrong\r\n");
  Run();
  EXPECT_EQ(Read("BAD/FILE.ZIP"), "hello");
  // The TIC in the bad directory gets the detailed reason, while the report below words the same
  // refusal differently.
  EXPECT_NE(Read("BAD/GOOD.TIC").find("Reason: Bad password from 9:999/58.0  "), std::string::npos);
  EXPECT_EQ(Read("LOG/BADTICS.LOG"), "GOOD.TIC #S04: Security Violation (9:999/58.0)\r\n");
  EXPECT_TRUE(log_.Has("I  0001 bad file(s);")) << log_.All();
  EXPECT_TRUE(host_.Calls("N ").empty());
  EXPECT_FALSE(Exists("TOSS.JNL"));
}

TEST_F(TossTest, AFileThatCannotBeStoredIsRefusedAsATossError) {
  dir_.Write("TPL/BADTICS.TPL", "@item@reason@\r\n");
  GoodTic();
  // The TIC itself is good, so it passes the check and fails only when its file meets this one.
  dir_.Write("FIDO/FILE.ZIP", "another file of that name");
  Link("9:999/58")->flags.r = 0;  // so it may not replace it
  Run();
  EXPECT_EQ(Read("FIDO/FILE.ZIP"), "another file of that name");
  EXPECT_EQ(Read("BAD/FILE.ZIP"), "hello");
  EXPECT_EQ(Read("LOG/BADTICS.LOG"), "Unknown?! (9:999/58.0)\r\n");
  // The journal is gone after a refusal too, not just after a successful store.
  EXPECT_FALSE(Exists("TOSS.JNL"));
  EXPECT_FALSE(Exists("ANNOUNCE/GOOD.TIC"));
}

TEST_F(TossTest, TheSecondOfTwoTicsForOneFileIsADuplicate) {
  GoodTic("ONE.TIC");
  Run();
  // Tossed in a run of its own, so the duplicate has to be recognised by what the first run left
  // behind.
  GoodTic("TWO.TIC");
  hooks_.clear();
  Run();
  EXPECT_EQ(Read("DUPE/FILE.ZIP"), "hello");
  // Only the start of the reason is compared, as the current time follows it.
  EXPECT_NE(Read("DUPE/TWO.TIC").find("Reason: Dupefile. Now Time is "), std::string::npos);
  EXPECT_TRUE(log_.Has("I  0001 duplicate file(s);")) << log_.All();
  // The host's calls were not cleared between the runs, unlike hooks_, so a send of the duplicate
  // would raise this number.
  EXPECT_EQ(host_.Calls("N ").size(), 2u);  // from the first run only
}

TEST_F(TossTest, APassthroughFileIsRecordedForPurge) {
  fido_->flags.passthrough = 1;
  GoodTic();
  Run();
  EXPECT_EQ(Read("passtrou.dat"), "FIDO.FILES FILE.ZIP\r\n");
  EXPECT_TRUE(log_.Has("I  0001 passtrough file(s);")) << log_.All();
  // Passthrough does not change the sending: both links still get the file.
  EXPECT_EQ(host_.Calls("N ").size(), 2u);
}

TEST_F(TossTest, MaxWaitFileKeepsATicWhoseFileIsMissingUntilItIsOld) {
  setup_.max_wait_file = 2;
  GoodTic();
  // GoodTic puts both into the inbound; only the TIC is left.
  std::filesystem::remove(support::JoinPath(inbound_, "FILE.ZIP"));
  Run();
  EXPECT_TRUE(log_.Has("!Waiting FILE.ZIP file. Tic skipped.")) << log_.All();
  EXPECT_TRUE(Exists("IN/GOOD.TIC"));
  // The one call is toss_beforetoss.
  EXPECT_TRUE(hooks_.size() == 1u);  // no toss_beforetic for a skipped TIC

  // Three days later the TIC is refused.
  std::filesystem::last_write_time(
      support::JoinPath(inbound_, "GOOD.TIC"),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(72));
  // The TIC is now 3 days old, past the limit of 2, so it is no longer waited for.
  Run();
  EXPECT_FALSE(Exists("IN/GOOD.TIC"));
  EXPECT_TRUE(Exists("BAD/GOOD.TIC"));

  // A TIC whose file is there is tossed at once.
  GoodTic("NEW.TIC");
  // The limit is still 2, but it delays only TICs whose file is missing.
  Run();
  EXPECT_EQ(Read("FIDO/FILE.ZIP"), "hello");
}

TEST_F(TossTest, WithoutMaxWaitFileAMissingFileIsRefusedAtOnce) {
  // The limit is left at 0 here, so even a new TIC is not kept waiting.
  GoodTic();
  std::filesystem::remove(support::JoinPath(inbound_, "FILE.ZIP"));
  Run();
  EXPECT_TRUE(Exists("BAD/GOOD.TIC"));
}

TEST_F(TossTest, AFileBinkdRenamedIsTakenUnderTheTicsName) {
  GoodTic();
  // Two files now resemble the missing name and both are 5 bytes long, so only the CRC can tell
  // which one belongs to the TIC.
  std::filesystem::rename(support::JoinPath(inbound_, "FILE.ZIP"),
                          support::JoinPath(inbound_, "FIL0.ZIP"));
  Inbound("FIL1.ZIP", "other");  // same length, another CRC
  Run();
  EXPECT_EQ(Read("FIDO/FILE.ZIP"), "hello");
  EXPECT_TRUE(log_.Has("*File FILE.ZIP was received as FIL0.ZIP, renamed back")) << log_.All();
  // The file that did not match keeps its name and stays where it was.
  EXPECT_EQ(Read("IN/FIL1.ZIP"), "other");
  EXPECT_EQ(host_.Calls("N ").size(), 2u);
}

TEST_F(TossTest, ARenamedFileThatAnotherTicNamesIsLeftToIt) {
  GoodTic("A.TIC");
  std::filesystem::remove(support::JoinPath(inbound_, "FILE.ZIP"));
  Inbound("FIL0.ZIP", "hello");
  // B.TIC is A.TIC with another file name. "File FILE.ZIP" is 13 characters long, and so is its
  // replacement. The CRC stays the same, so FIL0.ZIP would fit both TICs.
  Inbound("B.TIC",
          Read("IN/A.TIC").replace(Read("IN/A.TIC").find("File FILE.ZIP"), 13, "File FIL0.ZIP"));
  Run();
  EXPECT_EQ(Read("FIDO/FIL0.ZIP"), "hello");
  EXPECT_FALSE(Exists("FIDO/FILE.ZIP"));
  // FIL0.ZIP belongs to B.TIC, which leaves A.TIC without a file, and with no waiting time set it
  // is refused.
  EXPECT_TRUE(Exists("BAD/A.TIC"));
}

TEST_F(TossTest, AHatchedTicNeedsNoPasswordAndReplacesFiles) {
  // The wrong password here and the cleared flag below would each stand in the way of a TIC
  // received from this link.
  GoodTic("QZHATCH1.TIC", "Pw wrong\r\nReplaces FILE.*\r\n");
  Link("9:999/58")->flags.r = 0;
  dir_.Write("FIDO/FILE.OLD", "old");
  auto* hatch = static_cast<TsHatch*>(std::calloc(1, sizeof(TsHatch)));
  // The entry agrees with the TIC in area, file, CRC and TIC name; the CRC is that of "hello", the
  // contents GoodTic gives the file.
  hatch->fileecho = support::CopyText("FIDO.FILES");
  hatch->file = support::CopyText("FILE.ZIP");
  hatch->crc = support::CopyText(CrcOf("hello").c_str());
  hatch->tic = support::CopyText("QZHATCH1.TIC");
  setup_.hatches = support::NewList();
  support::ListAppend(setup_.hatches, hatch);
  dir_.Write("HATCH.DAT", "hatched\r\n");
  Run();
  EXPECT_EQ(Read("FIDO/FILE.ZIP"), "hello");
  // FILE.OLD matches "FILE.*" and is removed. The new FILE.ZIP matches the pattern as well but
  // must survive.
  EXPECT_FALSE(Exists("FIDO/FILE.OLD"));
  EXPECT_FALSE(Exists("HATCH.DAT"));
  for (char* text : {hatch->fileecho, hatch->file, hatch->crc, hatch->tic}) std::free(text);
  support::DisposeList(setup_.hatches, nullptr);
  // Leaves no pointer to the disposed list in the setup when the fixture is torn down.
  setup_.hatches = nullptr;
}

}  // namespace
}  // namespace tessera::toss
