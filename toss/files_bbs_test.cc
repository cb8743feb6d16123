// files_bbs_test.cc -- FILES.BBS entries appended, later entries dropped, long lists spared.
#include "toss/files_bbs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/list.h"
#include "support/paths.h"
#include "support/test_helpers.h"
#include "toss/files_bbs_dedupe.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;
using testing::MakeTic;

// Puts entries through PutDescriptionInLists into lists of a temporary area folder and compares
// the resulting bytes. The index belongs to the fixture, so every Put of one test meets what the
// earlier ones left in it. Reference works out the expected text without an index, by appending
// and then rewriting the whole list. The indent has the same width as the start column in the
// fixture and the 14 handed to DropLaterEntries; the three must change together.
const std::string kIndent(14, ' ');

class FilesBbsTest : public ::testing::Test {
 protected:
  FilesBbsTest() {
    area_ = dir_ / "area";
    std::filesystem::create_directories(area_);
    setup_.files_bbs = support::NewList();
    support::ListAppend(setup_.files_bbs, support::CopyText("FILES.BBS"));
    setup_.start_files_bbs = 14;
  }
  ~FilesBbsTest() override { support::DisposeList(setup_.files_bbs, nullptr); }

  // Puts the entry of `file` with these description lines into the lists.
  void Put(const std::string& file, const std::vector<std::string>& long_lines,
           const std::string& description = "", int32_t size = 1234) {
    TicPtr tic = MakeTic(file, "AREA", "00000000");
    tic->size = size;
    tic->description = ReplaceText(tic->description, description);
    // Without lines no list is made here, so that a call with {} tests the entry built from the
    // short description.
    if (!long_lines.empty()) tic->long_description = support::NewList();
    for (const std::string& line : long_lines) AppendText(tic->long_description, line);
    PutDescriptionInLists(setup_, area_, tic.get(), &index_);
  }
  std::string List(const std::string& name = "FILES.BBS") const {
    return TempDir::Read(support::JoinPath(area_, name));
  }

  TempDir dir_;
  LogCapture log_;
  std::string area_;
  TsSetup setup_{};
  FilesBbsIndex index_;
};

TEST_F(FilesBbsTest, WritesTheLongDescriptionAsContinuationLines) {
  Put("new.zip", {"First", "Second"}, "First");
  // "First" is both the description and the first long line, yet appears once: a long description
  // takes the place of the short one.
  EXPECT_EQ(List(), "NEW.ZIP First\r\n" + kIndent + "Second\r\n");
  EXPECT_TRUE(log_.Has("*Put description in local files"));

  std::string format = "@F@ @S@ @D@";
  // The setup only borrows this pointer, so `format` has to live until the Put below is done.
  setup_.format_files_bbs = format.data();
  Put("other.zip", {}, "Other\tfile");
  EXPECT_EQ(List(),
            "NEW.ZIP First\r\n" + kIndent + "Second\r\n" + "OTHER.ZIP        1234 Other file\r\n");
}

TEST_F(FilesBbsTest, AFileWithoutDescriptionGetsTheAutomaticOne) {
  // The record is built here and not by Put, because the test looks at it after the call.
  TicPtr tic = MakeTic("bare.zip", "AREA", "00000000");
  PutDescriptionInLists(setup_, area_, tic.get(), &index_);
  EXPECT_EQ(List(), "BARE.ZIP Description automatically added by Tessera\r\n");
  // The record itself is changed too, so whoever uses it after the call sees the new description
  // and the upper-case name.
  EXPECT_EQ(TextOf(tic->description), "Description automatically added by Tessera");
  EXPECT_EQ(TextOf(tic->file), "BARE.ZIP");
}

TEST_F(FilesBbsTest, AReplacedFileKeepsItsFirstEntryUnlessDuplicatesAreAllowed) {
  Put("NEW.ZIP", {"First", "Second"});
  Put("OTHER.ZIP", {"Other"});
  Put("NEW.ZIP", {"Replaced", "again"});
  // The third Put leaves no trace: its entry line goes because NEW.ZIP already has one, and the
  // continuation line "again" goes with it.
  EXPECT_EQ(List(), "NEW.ZIP First\r\n" + kIndent + "Second\r\nOTHER.ZIP Other\r\n");

  // With this set the later entry stays at the end of the list. The two lines dropped above do not
  // come back.
  setup_.no_dupe_files_bbs = 1;
  Put("NEW.ZIP", {"Kept now"});
  EXPECT_EQ(List(),
            "NEW.ZIP First\r\n" + kIndent + "Second\r\nOTHER.ZIP Other\r\nNEW.ZIP Kept now\r\n");
}

TEST_F(FilesBbsTest, AListThatCannotBeOpenedIsPassedOver) {
  support::ListAppend(setup_.files_bbs, support::CopyText("DESCRIPT.ION"));
  std::filesystem::create_directories(
      support::JoinPath(area_, "FILES.BBS"));  // a folder, not a list
  // FILES.BBS comes first in the setup's lists, so the entry in DESCRIPT.ION shows that the
  // failure does not end the loop over them.
  Put("NEW.ZIP", {}, "Text");
  EXPECT_TRUE(log_.Has("!Error open " + support::JoinPath(area_, "FILES.BBS"))) << log_.All();
  EXPECT_EQ(List("DESCRIPT.ION"), "NEW.ZIP Text\r\n");
}

// The lists as the plain procedure leaves them: append, then rewrite every list line by line
// without the later entries.
std::string Reference(const std::string& before, const std::vector<std::string>& appended,
                      const std::string& file) {
  TempDir scratch;
  const std::string path = scratch.Write("LIST", before);
  std::string with_entry = TempDir::Read(path);
  // Nothing is put between the old text and the entry. A list ending in "B.ZIP Two" without a line
  // end therefore gets the joined line "B.ZIP TwoNEW.ZIP New", and the toss is expected to give
  // the same.
  for (const std::string& line : appended) with_entry += line + "\r\n";
  scratch.Write("LIST", with_entry);
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadListLines(path, &lines));
  std::string result;
  // Each kept line is written with CR LF, which turns bare line feeds into CR LF and ends a last
  // line that had no end.
  for (const std::string& line : DropLaterEntries(lines, file, 14)) result += line + "\r\n";
  return result;
}

TEST_F(FilesBbsTest, EndsAsTheLineByLineRewriteWouldLeaveIt) {
  // Longer than the 255 characters a line may have, so reading the list has to cut it.
  const std::string long_line(300, 'x');
  struct Case {
    const char* what;
    std::string before;
  } cases[] = {
      {"no list", ""},
      {"a clean list", "A.ZIP One\r\n" + kIndent + "two\r\n"},
      {"line feeds only", "A.ZIP One\n" + kIndent + "two\n"},
      {"no line end at the end", "A.ZIP One\r\nB.ZIP Two"},
      {"a line beyond 255", "A.ZIP " + long_line + "\r\n"},
      {"an older entry", "NEW.ZIP Old\r\n" + kIndent + "old too\r\nB.ZIP Two\r\n"},
      {"a later entry already", "NEW.ZIP Old\r\nNEW.ZIP Older dupe\r\n" + kIndent + "x\r\n"},
      {"a mention in a continuation", "A.ZIP One\r\n" + kIndent + "NEW.ZIP is similar\r\n"},
      {"a carriage return before the line end", "A.ZIP One\r\r\n"},
  };
  for (const Case& c : cases) {
    // The index still holds the facts of the previous case. Changing the list behind its back
    // makes each case also test that stale facts are not used.
    std::filesystem::remove(support::JoinPath(area_, "FILES.BBS"));
    if (!c.before.empty()) dir_.Write("area/FILES.BBS", c.before);
    // These are the lines Put is expected to append. The second has the file name after 14 blanks,
    // where it continues an entry and must not be taken for a new one.
    const std::vector<std::string> appended = {"NEW.ZIP New", kIndent + "NEW.ZIP continued"};
    Put("NEW.ZIP", {"New", "NEW.ZIP continued"});
    EXPECT_EQ(List(), Reference(c.before, appended, "NEW.ZIP")) << c.what;
  }
}

TEST_F(FilesBbsTest, ANewFileIsAppendedWithoutRewritingTheList) {
  std::string before;
  for (int i = 0; i < 200; ++i) before += "F" + std::to_string(i) + ".ZIP File\r\n";
  dir_.Write("area/FILES.BBS", before);
  // A second name of the same file: a rewrite would put a new file in the first name's place.
  std::filesystem::create_hard_link(support::JoinPath(area_, "FILES.BBS"),
                                    support::JoinPath(area_, "LINK.BBS"));
  Put("NEW1.ZIP", {"One"});
  Put("NEW2.ZIP", {"Two", "lines"});
  EXPECT_EQ(List("LINK.BBS"), before + "NEW1.ZIP One\r\nNEW2.ZIP Two\r\n" + kIndent + "lines\r\n");
  // Had the list been replaced by a new file, LINK.BBS would still hold the old 200 lines and the
  // two would differ.
  EXPECT_EQ(List("LINK.BBS"), List());

  // Another program adding an entry is noticed, and the older entry wins.
  {
    // The inner block closes the stream, so the line is on disk before the next Put looks at the
    // list.
    std::ofstream append(support::JoinPath(area_, "FILES.BBS"), std::ios::app | std::ios::binary);
    append << "NEW3.ZIP Added by the BBS\r\n";
  }
  // The added line changed the list's size, so the index reads the list again and finds NEW3.ZIP.
  // Without that the toss's entry would stay as a second one.
  Put("NEW3.ZIP", {"From the toss"});
  EXPECT_EQ(List(), before + "NEW1.ZIP One\r\nNEW2.ZIP Two\r\n" + kIndent +
                        "lines\r\nNEW3.ZIP Added by the BBS\r\n");
}

}  // namespace
}  // namespace tessera::toss
