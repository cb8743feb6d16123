// dos_mask_test.cc -- DOS-style masks.
#include "platform/posix/dos_mask.h"

#include <gtest/gtest.h>

namespace tessera::platform::posix {
namespace {

// Runs a table of names and masks through DosMask and compares each answer with the expected one,
// covering letter case, the special endings, fixed ends and backtracking.
struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

TEST(DosMask, FollowsDosRules) {
  // The two "*a*a*a*a*" rows differ by one letter: "aaaa" gives one to each "a" of the mask, while
  // "aaa" is used up with an "a" still unmatched.
  const MaskCase cases[] = {
      {"qz1a2b3c.tic", "*.TIC", true},
      {"QZ1A2B3C.TIC", "*.tic", true},
      {"a.tic.bak", "*.TIC", false},
      {"readme", "*.*", true},
      {"readme", "*", true},
      {".hidden", "*.*", true},
      {"file.zip", "FILE.*", true},
      {"file", "FILE.*", true},
      {"files.zip", "FILE.*", false},
      {"qz1a2b3c.tic", "QZ??????.TIC", true},
      {"qz1a2b.tic", "QZ??????.TIC", false},
      {"readme", "README.", true},
      {"readme.txt", "README.", false},
      {"abcabd", "*ab?", true},
      {"aaaa", "*a*a*a*a*", true},
      {"aaa", "*a*a*a*a*", false},
      {"\xA0\xE1.txt", "\x80\x91.TXT", true},  // Cyrillic lower case against upper case
      {"", "*", true},
      {"x", "", false},
      {"a", "a*a", false},  // the fixed ends must not overlap
      {"aa", "a*a", true},
      {"ab.tic", "A?*.T?C", true},
      {"a.tic", "A?*.TIC", false},
      {"FILE.ZIP", "file.zip", true},
      {"FILE.ZIP", "file.zi?", true},
      {"FILE.ZIP", "file.z", false},
  };
  for (const MaskCase& c : cases) {
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each failing pair by name
    // and mask.
    EXPECT_EQ(DosMask(c.mask).Matches(c.name), c.matches) << c.name << " ~ " << c.mask;
  }
}

}  // namespace
}  // namespace tessera::platform::posix
