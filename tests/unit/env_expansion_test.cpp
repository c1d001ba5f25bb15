// The expansion of environment variables, as one table over a
// fixed environment.

#include "launcher/env_expansion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/unit/growth.h"

namespace
{

const char* FakeEnvironment(const std::string& name)
{
    static const std::map<std::string, std::string> variables = {
        { "HOME", "/home/tester" },
        { "USER", "tester" },
        { "EMPTY", "" },
        { "A_1", "one" },
        { "9", "nine" },
        { "DOLLAR", "$HOME" },          // inserted text is never expanded again
        { "PERCENT", "%HOME%" },
        { "BACKSLASH", "\\$HOME" },
        { "", "<empty name>" },          // never looked up: an empty name always stays
    };
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
}

struct ExpansionCase
{
    const char* value;
    const char* expanded;
};

std::ostream& operator<<(std::ostream& stream, const ExpansionCase& c)
{
    return stream << '"' << c.value << '"';
}

const ExpansionCase EXPANSION_CASES[] = {
    { "", "" },
    { "plain text", "plain text" },

    // The four notations.
    { "%HOME%", "/home/tester" },
    { "${HOME}", "/home/tester" },
    { "$(HOME)", "/home/tester" },
    { "$HOME", "/home/tester" },
    { "$HOME/bin:%USER%:${USER}:$(USER)", "/home/tester/bin:tester:tester:tester" },
    { "%HOME%%USER%", "/home/testertester" },
    { "$HOME$USER", "/home/testertester" },
    { "$home", "$home" },                       // names are matched as the platform does

    // The longest run of ASCII letters, digits and underscores.
    { "$HOMEX", "$HOMEX" },
    { "$A_1-x", "one-x" },
    { "$A_1x", "$A_1x" },
    { "$9", "nine" },
    { "$HOME\xC3\xA9", "/home/tester\xC3\xA9" },
    { "$\xC3\xA9", "$\xC3\xA9" },
    { "$", "$" },
    { "a$", "a$" },
    { "$$", "$$" },
    { "$$HOME", "$/home/tester" },
    { "$-x", "$-x" },
    { "$ HOME", "$ HOME" },
    { "%", "%" },
    { "%%", "%%" },
    { "%%HOME%", "%%HOME%" },                   // "%%" is a reference with an empty name
    { "100%", "100%" },
    { "${}", "${}" },
    { "$()", "$()" },
    { "${", "${" },
    { "$(", "$(" },
    { "${-}", "${-}" },

    // A set variable; the closing character is consumed only when it follows.
    { "${HOME", "/home/tester" },
    { "$(HOME", "/home/tester" },
    { "%HOME", "/home/tester" },
    { "%HOME x", "/home/tester x" },
    { "${HOME/x}", "/home/tester/x}" },
    { "${HOME)", "/home/tester)" },
    { "$(HOME}", "/home/tester}" },
    { "%HOME%%", "/home/tester%" },
    { "$HOME}", "/home/tester}" },
    { "$EMPTY", "" },                           // set to the empty string is set
    { "a${EMPTY}b", "ab" },
    { "%EMPTY%", "" },

    // An unset variable stays as written, closing character included.
    { "${UNSET}", "${UNSET}" },
    { "$(UNSET)", "$(UNSET)" },
    { "%UNSET%", "%UNSET%" },
    { "$UNSET", "$UNSET" },
    { "${UNSET", "${UNSET" },
    { "$(UNSET", "$(UNSET" },
    { "%UNSET", "%UNSET" },
    { "%UNSET%HOME%", "%UNSET%HOME%" },
    { "%UNSET%%HOME%", "%UNSET%/home/tester" },
    { "http://example.com/a%20b%2Fc%3d?q=%7E", "http://example.com/a%20b%2Fc%3d?q=%7E" },
    { "http://example.com/%HOME%20", "http://example.com//home/tester20" },

    // Backslashes.
    { "\\$HOME", "$HOME" },
    { "\\%HOME%", "%HOME%" },
    { "\\${HOME}", "${HOME}" },
    { "\\\\$HOME", "\\$HOME" },            // the first backslash stays
    { "C:\\dir\\file", "C:\\dir\\file" },
    { "a\\", "a\\" },
    { "\\", "\\" },
    { "$DOLLAR", "$HOME" },
    { "%PERCENT%", "%HOME%" },
    { "${BACKSLASH}", "\\$HOME" },
};

class ExpansionTest : public ::testing::TestWithParam<ExpansionCase>
{
};

TEST_P(ExpansionTest, ExpandsAsTheRulesSay)
{
    EXPECT_EQ(ExpandEnvironment(GetParam().value, FakeEnvironment), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Rules, ExpansionTest, ::testing::ValuesIn(EXPANSION_CASES));

TEST(Expansion, WithoutLookupNothingIsSet)
{
    EXPECT_EQ(ExpandEnvironment("$HOME %HOME% \\$", EnvironmentLookup()), "$HOME %HOME% $");
}

TEST(Expansion, ProcessEnvironmentUsesGetenv)
{
    ASSERT_EQ(setenv("VORLANE_TEST_SET", "value", 1), 0);
    ASSERT_EQ(setenv("VORLANE_TEST_EMPTY", "", 1), 0);
    ASSERT_EQ(unsetenv("VORLANE_TEST_UNSET"), 0);

    const EnvironmentLookup lookup = ProcessEnvironment();
    ASSERT_NE(lookup("VORLANE_TEST_SET"), nullptr);
    EXPECT_STREQ(lookup("VORLANE_TEST_SET"), "value");
    ASSERT_NE(lookup("VORLANE_TEST_EMPTY"), nullptr);
    EXPECT_STREQ(lookup("VORLANE_TEST_EMPTY"), "");
    EXPECT_EQ(lookup("VORLANE_TEST_UNSET"), nullptr);

    EXPECT_EQ(ExpandEnvironment("<$VORLANE_TEST_SET|%VORLANE_TEST_EMPTY%|${VORLANE_TEST_UNSET}>",
                                lookup),
              "<value||${VORLANE_TEST_UNSET}>");

    unsetenv("VORLANE_TEST_SET");
    unsetenv("VORLANE_TEST_EMPTY");
}

// Long runs of what starts or escapes a reference, a long name and many references: each
// expands in time linear in its size.
TEST(Expansion, LargeValuesExpandInLinearTime)
{
    typedef std::string (*Shape)(std::size_t size);
    const Shape shapes[] = {
        [](std::size_t size) { return std::string(size, '$'); },
        [](std::size_t size) { return std::string(size, '%'); },
        [](std::size_t size) { return std::string(size, '\\'); },
        [](std::size_t size) { return "$" + std::string(size, 'A'); },
        [](std::size_t size) {
            std::string references;
            while ( references.size() < size )
                references += "$HOME%USER%${UNSET}$(";
            return references;
        },
    };

    for ( std::size_t shape = 0; shape < sizeof(shapes) / sizeof(shapes[0]); ++shape )
    {
        const double growth = TextGrowthRatio(shapes[shape], [](const std::string& value)
        {
            EXPECT_GE(ExpandEnvironment(value, FakeEnvironment).size(), value.size());
        });
        EXPECT_LT(growth, LINEAR_GROWTH_BOUND) << "shape " << shape;
    }

    // The unset or unknown references stay as written; the set ones are replaced.
    for ( std::size_t shape : { 0, 1, 3 } )
        EXPECT_EQ(ExpandEnvironment(shapes[shape](1000), FakeEnvironment), shapes[shape](1000));
}

} // anonymous namespace
