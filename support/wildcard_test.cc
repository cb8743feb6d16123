#include "support/wildcard.h"

#include <gtest/gtest.h>

namespace tessera::support {
namespace {

TEST(WildcardTest, Table) {
  struct Case { const char* pattern; const char* name; bool match; };
  const Case cases[] = {
      {"*.ZIP", "FILE.ZIP", true},
      {"*.ZIP", "FILE.ZIX", false},
      {"FILE?.ZIP", "FILE1.ZIP", true},
      {"FILE?.ZIP", "FILE12.ZIP", false},
      {"*", "ANYTHING", true},
      {"*", "", false},
      {"", "FILE", false},
      {"FILE.ZIP", "FILE.ZIP", true},
      {"FILE.ZIP", "file.zip", false},   // letter case counts
      {"*.zip", "FILE.ZIP", false},
      {"FILE.ZIP", "FILE.ZI", false},    // no wildcard: must be equal
      {"FIDO*", "FIDONEWS", true},
      {"FIDO*", "FIDO", true},
      {"FIDO*", "FID", true},            // a shorter name does not fail on the tail
      {"FILE????", "FILE", true},
      {"*.*", "README", true},
      {"*.*", "FILE.ZIP", true},
      {"*.Z*", "FILE.ZIP", true},
      {"*.Z*", "FILE.ARJ", false},
      {"*.ZIP", "README", false},
      {"*.ZIP", "FILE.Z", false},
      {"*.ZIP", "FILE.ZIPX", false},     // left-over characters are rejected
      {"A*B", "AXXB", false},
      {"A?C", "ABC", true},
      {"A?C", "ABD", false},
      {"R?ADME.*", "README.TXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  }
}

}  // namespace
}  // namespace tessera::support
