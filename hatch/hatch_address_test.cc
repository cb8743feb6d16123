// hatch_address_test.cc -- the hatch address read from a fileecho's rendered flags.
#include "hatch/hatch_address.h"

#include <gtest/gtest.h>

#include "support/address.h"

namespace tessera::hatch {
namespace {

TEST(HatchAddressTest, TheFirstPWordOrTheMainAddress) {
  TsStoredAddress main{};
  ASSERT_TRUE(support::ParseAddress("2:5020/1000", &main));
  struct Case {
    const char* flags;
    bool ok;
    const char* address;  // printed; for a failure unused
  };
  const Case cases[] = {
      {"-P2:5020/1.0 -S000005", true, "2:5020/1.0"},
      {"-S000005 -p2:5020/1000.7 -P9:9/9.0", true, "2:5020/1000.7"},
      {"-S000005 -R000005", true, "2:5020/1000.0"},
      {"", true, "2:5020/1000.0"},
      {"-P2:5020/1-5", false, ""},
      {"-P-S000005", false, ""},
      {"-PNOADDRESS", false, ""},
      {"-P", false, ""},
  };
  for (const Case& c : cases) {
    TsStoredAddress got{};
    EXPECT_EQ(HatchAddressFromFlags(c.flags, main, &got), c.ok) << c.flags;
    if (c.ok) {
      EXPECT_EQ(support::PrintAddress(got), c.address) << c.flags;
    }
  }
}

}  // namespace
}  // namespace tessera::hatch
