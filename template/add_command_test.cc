// add_command_test.cc -- @add@: arithmetic left to right and text operands.
#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::CommandCase;

class AddTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(AddTest, Accumulates) { EXPECT_EQ(testing::ValueAfter(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AddTest,
    ::testing::Values(CommandCase{"1", "@add@ @x@ + 5 * 2", "12"},  // no precedence
                      CommandCase{"7", "@add@ @x@ - @n@", "2"},
                      CommandCase{"7", "@add@ @x@ / 2", "3"},
                      CommandCase{"-7", "@add@ @x@ / 2", "-3"},
                      CommandCase{"7", "@add@ @x@ / 0", "0"},
                      CommandCase{"7", "@add@ @x@ / -2", "0"},
                      CommandCase{"-7", "@add@ @x@ mod 3", "-1"},
                      CommandCase{"7", "@add@ @x@ mod -3", "1"},
                      CommandCase{"7", "@add@ @x@ mod 0", "0"},
                      CommandCase{"7", "@add@ @x@ MOD 3", "7"},  // operators as written
                      CommandCase{"7", "@add@ @x@ ^ 3", "7"},
                      CommandCase{"2147483647", "@add@ @x@ + 1", "-2147483648"},
                      CommandCase{"-2147483648", "@add@ @x@ mod -1", "-2147483648"},
                      CommandCase{"65536", "@add@ @x@ * 65536", "0"},
                      CommandCase{"abc", "@add@ @x@ + 2", "1"},  // the text reads -1
                      CommandCase{"s", "@add@ @x@ + \"abc\"", "sabc"},
                      CommandCase{"s", "@add@ @x@ + xyz", "sy"},
                      CommandCase{"s", "@add@ @x@ - \"abc\"", "s"},
                      CommandCase{"s", "@add@ @x@ + @y@", "sh"},  // "why" without its ends
                      CommandCase{"s", "@add@ @x@ + -1", "s"},    // -1 is a text too
                      CommandCase{"1", "@add@ @x@ + 1 +", "2"},
                      CommandCase{"1", "@add@ @none@ + 1", "1"}));

}  // namespace
}  // namespace tessera::templates
