// dupe_base_test.cc -- the duplicate base: modes, refresh, trimming, and what a crash leaves.
#include "toss/dupe_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/text.h"
#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

using testing::MakeTic;

// The fields that identify a record, as one text ("FILE AREA CRC SENDER").
std::string Key(const DupeEntry& entry) {
  // An empty field leaves its separator standing: a record without a sender ends in a space
  // ("FILE.ZIP AREA 1A2B3C4D "), and one without an area has two spaces after the name. The
  // expected texts below depend on this. The date is left out because it changes from run to run.
  return entry.file_name + " " + entry.area + " " + entry.crc + " " + entry.sender;
}

// The tests build TESSERA.DUP byte by byte, drive a DupeBase over it, and then read the file back
// on their own through FileKeys. What the base holds in memory (Keys) and what is on disk
// (FileKeys) are therefore checked separately, and they often differ on purpose.
class DupeBaseTest : public testing::TossFixture {
 protected:
  DupeSettings Settings(uint8_t mode, int32_t limit) {
    return DupeSettings{dupe_dir_, mode, limit, DupeSync::kEveryWrite};
  }
  std::string DupFile() const { return dupe_dir_ + "/TESSERA.DUP"; }

  // Writes TESSERA.DUP with records F0.ZIP .. F<n-1>.ZIP in AREA, CRC 0000000<i % 10>.
  void WriteBase(int n, std::string_view tail = "") {
    std::string contents;
    for (int i = 0; i < n; ++i) {
      // The CRC is "0000000" plus one digit, so it fills the 8-character field exactly for any n.
      // It repeats every ten records: F2.ZIP and F22.ZIP both carry 00000002.
      DupeRecord record = RecordOf(NewDupeEntry("F" + std::to_string(i) + ".ZIP", "AREA",
                                                "0000000" + std::to_string(i % 10), "9:999/1.0",
                                                "01 Jan 00:00:00"));
      contents.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    // The tail goes after the last whole record. A length that is not a multiple of the record
    // size is what makes the file torn.
    dir_.Write("DUPE/TESSERA.DUP", contents + std::string(tail));
  }

  // The records of TESSERA.DUP as keys; a torn tail is reported as "<torn>".
  std::vector<std::string> FileKeys() const {
    std::string contents = testing::TempDir::Read(DupFile());
    std::vector<std::string> keys;
    // The test on the end of the record keeps a torn tail out of the loop. With three records of
    // 851 bytes and a 13-byte tail (2566 bytes), it reads at 0, 851 and 1702 and stops at 2553,
    // since 2553 + 851 passes the end.
    for (std::size_t at = 0; at + sizeof(DupeRecord) <= contents.size(); at += sizeof(DupeRecord)) {
      DupeRecord record;
      // Copied rather than cast, because the bytes inside a string have no alignment promise for a
      // DupeRecord.
      std::memcpy(&record, contents.data() + at, sizeof record);
      keys.push_back(Key(EntryOf(record)));
    }
    // The marker counts as one more key, so a plain check of the number of keys also fails when a
    // tail is left behind.
    if (contents.size() % sizeof(DupeRecord) != 0) keys.push_back("<torn>");
    return keys;
  }

  static std::vector<std::string> Keys(const DupeBase& base) {
    std::vector<std::string> keys;
    for (const DupeEntry& entry : base.Elements()) keys.push_back(Key(entry));
    return keys;
  }

  // The toss's part for one TIC: the duplicate test, else store, Add and Write.
  static bool Toss(DupeBase* base, const TicRecord& tic) {
    // On a duplicate nothing is added or written here. IsDuplicate has already moved the match in
    // memory, and that change waits for a later Write to reach the file.
    if (base->IsDuplicate(tic)) return true;
    EXPECT_TRUE(base->Add(&tic));
    base->Write();
    return false;
  }
};

// Mode 1 compares the name, mode 3 the name and area, mode 7 the name, area and CRC, all without
// regard to case. Modes 2, 4, 5 and 6 find no duplicate even for an identical TIC.
TEST_F(DupeBaseTest, ModesDecideWhatIsEqual) {
  struct {
    uint8_t mode;
    const char *file, *area, *crc;  // of the new TIC against FILE.ZIP in AREA with 1A2B3C4D
    bool duplicate;
  } cases[] = {
      {1, "file.zip", "other", "00000000", true},  {1, "FILE.ZIP", "AREA", "1A2B3C4D", true},
      {1, "FILE2.ZIP", "AREA", "1A2B3C4D", false}, {3, "FILE.ZIP", "area", "00000000", true},
      {3, "FILE.ZIP", "OTHER", "1A2B3C4D", false}, {7, "FILE.ZIP", "AREA", "1a2b3c4d", true},
      {7, "FILE.ZIP", "AREA", "00000000", false},  {7, "FILE.ZIP", "OTHER", "1A2B3C4D", false},
      {2, "FILE.ZIP", "AREA", "1A2B3C4D", false},  {4, "FILE.ZIP", "AREA", "1A2B3C4D", false},
      {5, "FILE.ZIP", "AREA", "1A2B3C4D", false},  {6, "FILE.ZIP", "AREA", "1A2B3C4D", false},
  };
  for (const auto& c : cases) {
    // Each case stores a record in the same file. Without the removal, Load would bring in the
    // records of earlier cases, and the result would no longer depend on the one record added
    // below.
    platform::RemoveFile(DupFile());
    DupeBase base(Settings(c.mode, 1024));
    ASSERT_TRUE(base.Load());
    TicPtr stored = MakeTic("FILE.ZIP", "AREA", "1A2B3C4D", "9:999/58");
    ASSERT_TRUE(base.Add(stored.get()));
    EXPECT_TRUE(base.Write());
    // This TIC has no sender while the stored one has 9:999/58, so the cases that match also show
    // that the sender takes no part in the comparison.
    TicPtr next = MakeTic(c.file, c.area, c.crc);
    EXPECT_EQ(base.IsDuplicate(*next), c.duplicate)
        << "mode " << int{c.mode} << " " << c.file << " " << c.area << " " << c.crc;
  }
}

TEST_F(DupeBaseTest, ModeZeroHasNoBaseAndTouchesNothing) {
  WriteBase(3);
  DupeBase base(Settings(0, 1024));
  EXPECT_FALSE(base.Load());
  EXPECT_FALSE(base.loaded());
  TicPtr tic = MakeTic("F1.ZIP", "AREA", "00000001");
  EXPECT_FALSE(base.IsDuplicate(*tic));
  EXPECT_FALSE(base.Add(tic.get()));
  EXPECT_FALSE(base.Write());
  // Close succeeds although Load returned false: with mode 0 there is nothing to save, and that is
  // not an error.
  EXPECT_TRUE(base.Close());
  EXPECT_EQ(FileKeys().size(), 3u);
  EXPECT_TRUE(log_.lines().empty()) << log_.All();
}

TEST_F(DupeBaseTest, AMissingBaseStartsEmptyAndIsWrittenAtTheFirstStoredFile) {
  DupeBase base(Settings(1, 1024));
  ASSERT_TRUE(base.Load());
  EXPECT_EQ(base.size(), 0);
  // The first character of a log line is the level it was logged with: Log('!', "Error writing
  // dupebase!") is seen here as "!Error writing dupebase!".
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"*Reading dupebase ...",
                                                    "*Dupebase missed. Create empty base"}));
  TicPtr tic = MakeTic("FILE.ZIP", "AREA", "1A2B3C4D");
  EXPECT_FALSE(Toss(&base, *tic));
  EXPECT_TRUE(log_.Has("*Updating dupebase..."));
  EXPECT_TRUE(log_.Has("*Writing dupebase ..."));
  EXPECT_EQ(FileKeys(), std::vector<std::string>{"FILE.ZIP AREA 1A2B3C4D "});
}

// The fields, by offset and length: name 0 (255), area 255 (48), CRC 303 (8), sender 311 (255), a
// zero-filled field 566 (255), date 821 (22), CRC of the name 843 (8). Together they make 851
// bytes. Existing files are read by this layout, so a change of any size shifts all that follows.
TEST_F(DupeBaseTest, TheRecordLayout) {
  DupeBase base(Settings(1, 1024));
  ASSERT_TRUE(base.Load());
  TicPtr tic = MakeTic("FILE.ZIP", std::string(60, 'A'), "1A2B3C4D", "9:999/58");
  ASSERT_TRUE(base.Add(tic.get()));
  ASSERT_TRUE(base.Write());
  std::string bytes = testing::TempDir::Read(DupFile());
  ASSERT_EQ(bytes.size(), 851u);
  EXPECT_EQ(bytes.substr(0, 9), std::string("FILE.ZIP\0", 9));
  // The rest of a field must be zeros, not leftovers. For the name this matters twice, because the
  // checksum at 843 is taken over the padding too.
  EXPECT_EQ(bytes.substr(8, 247), std::string(247, '\0'));
  EXPECT_EQ(bytes.substr(255, 48), std::string(48, 'A'));  // the area is cut
  EXPECT_EQ(bytes.substr(303, 8), "1A2B3C4D");
  EXPECT_EQ(bytes.substr(311, 11), std::string("9:999/58.0\0", 11));
  EXPECT_EQ(bytes.substr(566, 255), std::string(255, '\0'));
  EXPECT_EQ(bytes[821 + 2], ' ');  // "dd Mon hh:mm:ss"
  EXPECT_EQ(bytes.substr(821 + 15, 7), std::string(7, '\0'));
  EXPECT_EQ(bytes.substr(843, 8), "69496BA3");  // CRC-32 of the 255 name bytes
}

// A TIC without an AREA line has no area text at all (a null pointer), not an empty one.
TEST_F(DupeBaseTest, ATicWithoutAreaIsRecordedWithAnEmptyArea) {
  DupeBase base(Settings(3, 1024));
  ASSERT_TRUE(base.Load());
  TicPtr tic = MakeTic("FILE.ZIP", "", "1A2B3C4D");
  // Makes sure the TIC really has the null pointer, since an empty string would not exercise the
  // case.
  ASSERT_EQ(tic->area, nullptr);
  EXPECT_FALSE(Toss(&base, *tic));
  EXPECT_EQ(FileKeys(), std::vector<std::string>{"FILE.ZIP  1A2B3C4D "});
  // An absent area must equal the empty one that was stored: mode 3 compares areas, so this lookup
  // goes through the null pointer as well.
  EXPECT_TRUE(base.IsDuplicate(*tic));
}

TEST_F(DupeBaseTest, ADuplicateIsLoggedAndRefreshedToTheEnd) {
  WriteBase(3);
  DupeBase base(Settings(3, 1024));
  ASSERT_TRUE(base.Load());
  log_.lines();
  // Differs from F1.ZIP in case, CRC and sender. Mode 3 ignores all three, so it still matches.
  // The six-digit CRC is logged as it came but stored padded to 001a2b3c.
  TicPtr tic = MakeTic("f1.zip", "area", "1a2b3c", "9:999/58");
  ASSERT_TRUE(base.IsDuplicate(*tic));
  std::vector<std::string> lines = log_.lines();
  ASSERT_EQ(lines.size(), 9u);  // "Reading dupebase ..." and the eight of the duplicate
  // Takes the first six of the eight lines. The date line is checked apart, and only up to the
  // slash, because the new date after it is the time of the run.
  const std::vector<std::string> head(lines.end() - 8, lines.end() - 2);
  EXPECT_EQ(head, (std::vector<std::string>{"!Dupe Found #1. See log for details",
                                            "DDupe Found #1. Mode: File and Area Trap",
                                            "DAdditional info (old/new):", "D  File: F1.ZIP/f1.zip",
                                            "D  Area: AREA/area", "D  Crc : 00000001/1a2b3c"}));
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 25), "D  Date: 01 Jan 00:00:00/");
  EXPECT_EQ(lines.back(), "D  From: 9:999/1.0/9:999/58.0");
  // The match moved to the end, made from the new TIC, its CRC fitted to 8.
  EXPECT_EQ(Keys(base), (std::vector<std::string>{"F0.ZIP AREA 00000000 9:999/1.0",
                                                  "F2.ZIP AREA 00000002 9:999/1.0",
                                                  "f1.zip area 001a2b3c 9:999/58.0"}));
  // A refresh replaces the old record, so the count stays the same.
  EXPECT_EQ(base.size(), 3);
}

// The stored area is cut to 48 characters while the TIC still has 49, so the two differ in modes 3
// and 7 and the same file is accepted again. Mode 1 does not look at the area and finds it.
TEST_F(DupeBaseTest, AnAreaLongerThanTheFieldNeverMatchesByArea) {
  for (uint8_t mode : {1, 3, 7}) {
    platform::RemoveFile(DupFile());
    DupeBase base(Settings(mode, 1024));
    ASSERT_TRUE(base.Load());
    TicPtr tic = MakeTic("FILE.ZIP", std::string(49, 'A'), "1A2B3C4D");
    EXPECT_FALSE(Toss(&base, *tic));
    EXPECT_EQ(base.IsDuplicate(*tic), mode == 1) << int{mode};
  }
}

TEST_F(DupeBaseTest, DupelimitTrimsTheFileToTheNewestRecords) {
  WriteBase(1024);
  {
    DupeBase base(Settings(1, 1024));
    ASSERT_TRUE(base.Load());
    EXPECT_EQ(base.size(), 1024);
    TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
    EXPECT_FALSE(Toss(&base, *tic));
    // The Write before this only appended: 1025 records are well below twice the limit. Close is
    // what trims the file to 1024, dropping F0.ZIP, the oldest.
    EXPECT_TRUE(base.Close());
    EXPECT_EQ(base.size(), 1025);  // the memory keeps all for the run
  }
  std::vector<std::string> keys = FileKeys();
  ASSERT_EQ(keys.size(), 1024u);
  EXPECT_EQ(keys.front(), "F1.ZIP AREA 00000001 9:999/1.0");
  EXPECT_EQ(keys.back(), "NEW.ZIP AREA 1A2B3C4D ");
}

// Between compactions the file may grow to twice the limit, which spares a rewrite at each Write.
// With a limit of 3, N0 to N5 make six records; N6 would be the seventh, so its Write has to leave
// the file compacted to N4, N5 and N6.
TEST_F(DupeBaseTest, TheFileNeverPassesTwiceTheLimit) {
  DupeBase base(Settings(1, 3));
  ASSERT_TRUE(base.Load());
  for (int i = 0; i < 20; ++i) {
    TicPtr tic = MakeTic("N" + std::to_string(i) + ".ZIP", "AREA", "00000000");
    EXPECT_FALSE(Toss(&base, *tic));
    EXPECT_LE(FileKeys().size(), 6u) << i;
  }
  EXPECT_TRUE(base.Close());
  EXPECT_EQ(FileKeys(),
            (std::vector<std::string>{"N17.ZIP AREA 00000000 ", "N18.ZIP AREA 00000000 ",
                                      "N19.ZIP AREA 00000000 "}));
}

TEST_F(DupeBaseTest, DupelimitZeroErasesTheFileButFindsDuplicatesOfTheRun) {
  WriteBase(2);
  DupeBase base(Settings(1, 0));
  ASSERT_TRUE(base.Load());
  TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
  EXPECT_FALSE(base.IsDuplicate(*tic));
  EXPECT_TRUE(base.Add(tic.get()));
  // False means here that nothing was stored on disk, not that an error occurred. The record stays
  // in memory, which is why the lookup below finds it.
  EXPECT_FALSE(base.Write());
  EXPECT_FALSE(platform::FileExists(DupFile()));
  EXPECT_TRUE(base.IsDuplicate(*tic));
  EXPECT_TRUE(base.Close());
  EXPECT_FALSE(platform::FileExists(DupFile()));
}

TEST_F(DupeBaseTest, ATornLastRecordIsDroppedAndOverwritten) {
  WriteBase(3, "half a record");
  DupeBase base(Settings(1, 1024));
  ASSERT_TRUE(base.Load());
  EXPECT_EQ(base.size(), 3);
  TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
  // The new record goes in at 3 * 851 = 2553, where the 13 stray bytes begin, and covers them,
  // being longer. Had it been put after them, each later record would be read out of step.
  EXPECT_FALSE(Toss(&base, *tic));
  std::vector<std::string> keys = FileKeys();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys.back(), "NEW.ZIP AREA 1A2B3C4D ");
  // A torn file with nothing stored is mended at the end of the run.
  WriteBase(3, "half a record");
  DupeBase quiet(Settings(1, 1024));
  ASSERT_TRUE(quiet.Load());
  EXPECT_TRUE(quiet.Close());
  // A tail still in place would give four keys, the last being "<torn>".
  EXPECT_EQ(FileKeys().size(), 3u);
}

TEST_F(DupeBaseTest, AFileLongerThanTheLimitIsReadWholeAndCompacted) {
  WriteBase(30);
  DupeBase base(Settings(1, 10));
  ASSERT_TRUE(base.Load());
  EXPECT_EQ(base.size(), 30);
  TicPtr oldest = MakeTic("F0.ZIP", "X", "00000000");
  // The lookup looks at all 30 loaded records, not just the newest ten, and moves F0.ZIP to the
  // end with the area X of the new TIC. That saves it from the compaction below.
  EXPECT_TRUE(base.IsDuplicate(*oldest));
  TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
  EXPECT_FALSE(Toss(&base, *tic));  // past twice the limit: compacted at once
  std::vector<std::string> keys = FileKeys();
  ASSERT_EQ(keys.size(), 10u);
  // Memory now holds F1 to F29, F0 and NEW. The newest ten are F22 to F29, then F0, then NEW.
  EXPECT_EQ(keys[0], "F22.ZIP AREA 00000002 9:999/1.0");
  EXPECT_EQ(keys[8], "F0.ZIP X 00000000 ");  // the refreshed one
  EXPECT_EQ(keys[9], "NEW.ZIP AREA 1A2B3C4D ");
}

TEST_F(DupeBaseTest, ACrashBetweenAppendAndCompactLosesNoStoredFile) {
  WriteBase(4);
  {
    DupeBase base(Settings(1, 4));
    ASSERT_TRUE(base.Load());
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) {
      TicPtr tic = MakeTic(name, "AREA", "00000000");
      EXPECT_FALSE(Toss(&base, *tic));
    }
    // Killed here: no Close. A compaction that was cut short left its temporary file.
  }
  // Load must not take this leftover for the base, and the compaction in Close below must be able
  // to write over it.
  dir_.Write("DUPE/TESSERA.D$$", "partial");
  std::vector<std::string> keys = FileKeys();
  // Four records plus three make seven, still within twice the limit of 4, so nothing was
  // compacted and each stored file is an appended record.
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[6], "C.ZIP AREA 00000000 ");

  DupeBase next(Settings(1, 4));
  ASSERT_TRUE(next.Load());
  EXPECT_EQ(next.size(), 7);
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "F3.ZIP"}) {
    TicPtr tic = MakeTic(name, "AREA", "00000000");
    EXPECT_TRUE(next.IsDuplicate(*tic)) << name;
  }
  // The four lookups above moved their matches, so memory ends in A, B, C, F3. No Write followed,
  // so those moves are not saved: Close trims the seven records in the order they were loaded,
  // giving F3, A, B, C.
  EXPECT_TRUE(next.Close());
  EXPECT_EQ(FileKeys(),
            (std::vector<std::string>{"F3.ZIP AREA 00000003 9:999/1.0", "A.ZIP AREA 00000000 ",
                                      "B.ZIP AREA 00000000 ", "C.ZIP AREA 00000000 "}))
      << "no Write in this run: the loaded base, trimmed";
}

// A run killed after a duplicate's refresh reached the file, or a resumed toss that adds
// the record of a file it stored once more, leaves two records of one key: the later one
// counts, and the file is compacted to one.
TEST_F(DupeBaseTest, AKeyTwiceInTheFileIsTheLaterRecordOnly) {
  WriteBase(3);
  {
    DupeBase base(Settings(7, 1024));
    ASSERT_TRUE(base.Load());
    TicPtr dupe = MakeTic("F1.ZIP", "AREA", "00000001", "9:999/58");
    ASSERT_TRUE(base.IsDuplicate(*dupe));
    TicPtr stored = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
    // This Write saves two records: the refreshed F1.ZIP still waiting in memory, and NEW.ZIP.
    EXPECT_FALSE(Toss(&base, *stored));
    // Add does not look for an equal record; that is IsDuplicate's part. The file now holds F0,
    // F1, F2, the new F1, NEW and NEW, six in all.
    EXPECT_TRUE(base.Add(stored.get()));  // the resumed toss
    EXPECT_TRUE(base.Write());
    // Killed here: no Close.
  }
  ASSERT_EQ(FileKeys().size(), 6u);
  DupeBase next(Settings(7, 1024));
  ASSERT_TRUE(next.Load());
  const std::vector<std::string> expected = {
      "F0.ZIP AREA 00000000 9:999/1.0", "F2.ZIP AREA 00000002 9:999/1.0",
      "F1.ZIP AREA 00000001 9:999/58.0", "NEW.ZIP AREA 1A2B3C4D "};
  EXPECT_EQ(Keys(next), expected);
  EXPECT_EQ(next.size(), 4);
  // Four records are far below the limit of 1024, so it is the repeated keys alone that make Close
  // rewrite the file.
  EXPECT_TRUE(next.Close());
  EXPECT_EQ(FileKeys(), expected);
}

TEST_F(DupeBaseTest, AFailedCompactionStillKeepsTheNewRecord) {
  WriteBase(2);
  // A directory under the temporary file's name makes ReplaceDupeFile fail when it opens it, while
  // appending to TESSERA.DUP still works.
  ASSERT_TRUE(platform::MakeDirectory(dupe_dir_ + "/TESSERA.D$$"));  // cannot be created
  DupeBase base(Settings(1, 1));
  ASSERT_TRUE(base.Load());
  TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
  EXPECT_FALSE(base.IsDuplicate(*tic));
  ASSERT_TRUE(base.Add(tic.get()));
  // With a limit of 1, a third record passes twice the limit and calls for a compaction. That
  // fails and is logged, but Write still returns true because the new record did reach the file.
  EXPECT_TRUE(base.Write());
  EXPECT_TRUE(log_.Has("!Error writing dupebase!")) << log_.All();
  EXPECT_EQ(FileKeys().size(), 3u);
  // Close reports the failure, since the file could not be trimmed to the limit. It must still
  // leave the records in place.
  EXPECT_FALSE(base.Close());
  EXPECT_EQ(FileKeys().back(), "NEW.ZIP AREA 1A2B3C4D ");
}

TEST_F(DupeBaseTest, AFailedAppendLeavesTheFileAsItWas) {
  DupeBase base(Settings(1, 1024));
  ASSERT_TRUE(base.Load());
  // Made after Load, so that the base starts as a missing one and the append is the step that
  // fails.
  ASSERT_TRUE(platform::MakeDirectory(DupFile()));  // TESSERA.DUP cannot be written
  TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
  ASSERT_TRUE(base.Add(tic.get()));
  EXPECT_FALSE(base.Write());
  EXPECT_TRUE(log_.Has("!Error writing dupebase!")) << log_.All();
  EXPECT_TRUE(platform::DirectoryExists(DupFile()));
}

TEST_F(DupeBaseTest, AFullDiskIsNamedAsTheReason) {
  DupeBase base(Settings(1, 1024));
  ASSERT_TRUE(base.Load());
  std::filesystem::create_symlink("/dev/full", DupFile());  // every write fails for lack of space
  TicPtr tic = MakeTic("NEW.ZIP", "AREA", "1A2B3C4D");
  ASSERT_TRUE(base.Add(tic.get()));
  EXPECT_FALSE(base.Write());
  // WriteFailed logs two lines: first the path with the system's reason, then the general message.
  EXPECT_TRUE(log_.Has("!Cannot write " + DupFile() + ": No space left on device")) << log_.All();
  EXPECT_TRUE(log_.Has("!Error writing dupebase!")) << log_.All();
}

// The procedure that rewrites the whole base at every Write, as the reference for what
// TESSERA.DUP must hold at the end of a run and for where a duplicate is found.
class RewritingModel {
 public:
  RewritingModel(uint8_t mode, std::size_t limit) : mode_(mode), limit_(limit) {}

  // Sets the file as well as the list, so a run without a Write leaves the file as it was loaded.
  void Load(const std::vector<DupeEntry>& entries) { list_ = file_ = entries; }
  // The index of the duplicate, or -1.
  int IsDuplicate(const TicRecord& tic) {
    // Only the TIC's texts are put in upper case; the entries are compared as they stand. The
    // model is therefore good only for stored names, areas and CRCs without lower-case letters,
    // such as the test below makes.
    std::string file = support::Upper(TextOf(tic.file));
    std::string area = support::Upper(TextOf(tic.area));
    std::string crc = support::Upper(CrcText(tic));
    // Searches from the oldest entry, and the index returned is the place before the move. The
    // base logs this same number, counted from 0, after "Dupe Found #".
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (list_[i].file_name != file) continue;
      // Any mode other than 1, 3 and 7 makes this false for each entry, so nothing is a duplicate.
      bool equal = mode_ == 1 ||
                   (list_[i].area == area && (mode_ == 3 || (mode_ == 7 && list_[i].crc == crc)));
      if (!equal) continue;
      list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
      list_.push_back(Entry(tic, support::FieldRight(CrcText(tic), 8, '0')));
      return static_cast<int>(i);
    }
    return -1;
  }
  void Add(const TicRecord& tic) { list_.push_back(Entry(tic, std::string(CrcText(tic)))); }
  void Write() {
    // Keeps the tail of the list, where the newest entries are: with a limit of 5 and 7 entries,
    // the last 5.
    std::size_t keep = std::min(limit_, list_.size());
    file_.assign(list_.end() - static_cast<std::ptrdiff_t>(keep), list_.end());
  }
  std::vector<std::string> FileKeys() const { return KeysOf(file_); }
  std::vector<std::string> ListKeys() const { return KeysOf(list_); }
  const std::vector<DupeEntry>& file() const { return file_; }

 private:
  static DupeEntry Entry(const TicRecord& tic, std::string crc) {
    // The date is left empty because Key does not show it.
    return NewDupeEntry(TextOf(tic.file), TextOf(tic.area), crc, PrintedAddress(tic.from), "");
  }
  static std::vector<std::string> KeysOf(const std::vector<DupeEntry>& entries) {
    std::vector<std::string> keys;
    for (const DupeEntry& entry : entries) keys.push_back(Key(entry));
    return keys;
  }

  uint8_t mode_;
  std::size_t limit_;
  // The list is the memory of the run, the other what TESSERA.DUP would hold. A refresh changes
  // the list alone until the next Write copies its tail over.
  std::vector<DupeEntry> list_, file_;
};

TEST_F(DupeBaseTest, RunsLeaveWhatRewritingAtEveryWriteWouldLeave) {
  // A fixed seed gives the same sequence of numbers on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Mode 5 finds no duplicates, so there equal records pile up and must all be kept, also when the
  // file is loaded again.
  for (uint8_t mode : {1, 3, 7, 5}) {
    platform::RemoveFile(DupFile());
    const std::size_t limit = 5;
    RewritingModel model(mode, limit);
    for (int run = 0; run < 6; ++run) {
      DupeBase base(Settings(mode, static_cast<int32_t>(limit)));
      ASSERT_TRUE(base.Load());
      ASSERT_EQ(Keys(base), model.FileKeys()) << "run " << run;
      // The argument is the model's own file, so that part is a self-assignment and changes
      // nothing. The effect is that the list forgets what the limit cut off, as a new process
      // would.
      model.Load(model.file());
      for (int tic_number = 0; tic_number < 40; ++tic_number) {
        // Twelve names, two areas and two CRCs give 12 keys in mode 1, 24 in mode 3 and 48 in mode
        // 7, few enough for 40 TICs to bring repeats.
        TicPtr tic = MakeTic(
            "F" + std::to_string(random() % 12) + ".ZIP", "A" + std::to_string(random() % 2),
            "0000000" + std::to_string(random() % 2), random() % 2 ? "9:999/58" : "");
        int expected = model.IsDuplicate(*tic);
        // Counted before the lookup, so that it is the index of the first line the lookup logs.
        std::size_t logged = log_.lines().size();
        ASSERT_EQ(base.IsDuplicate(*tic), expected >= 0);
        if (expected >= 0) {
          EXPECT_EQ(log_.lines()[logged],
                    "!Dupe Found #" + std::to_string(expected) + ". See log for details");
        } else if (random() % 4 != 0) {  // some TICs are refused and not stored
          model.Add(*tic);
          model.Write();
          ASSERT_TRUE(base.Add(tic.get()));
          ASSERT_TRUE(base.Write());
        }
        // Compared after each TIC, also after a refused one, so a wrong order shows at the step
        // that caused it.
        ASSERT_EQ(Keys(base), model.ListKeys()) << "mode " << int{mode} << " run " << run;
      }
      EXPECT_TRUE(base.Close());
      // The files can be compared only after Close. During the run TESSERA.DUP may hold up to
      // twice the limit, with outdated records of refreshed keys, while the model trims at each
      // Write.
      ASSERT_EQ(FileKeys(), model.FileKeys()) << "mode " << int{mode} << " run " << run;
    }
  }
}

}  // namespace
}  // namespace tessera::toss
