// macro_engine_test.cc -- the macro table, substitution passes and command lines.
#include "template/macro_engine.h"

#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

TEST(MacroEngineTest, SubstitutesNamesInAnyLetterCase) {
  MacroEngine engine(testing::kFixedTime);
  engine.SetVariable("@area@", "TEST");
  engine.SetVariable("@size@", "3");
  EXPECT_EQ(engine.ProcessLine("Area @area@, size @Size@"), "Area TEST, size 3");
  EXPECT_FALSE(engine.SkipFlag());
}

}  // namespace
}  // namespace tessera::templates
