// The environment saved at start: lookups by whole name, the first entry of a name winning,
// at a cost that does not grow with the size of the environment.

#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/growth.h"

extern char** environ;

namespace
{

// Makes the process environment the given entries while it exists.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(const std::vector<std::string>& entries)
        : m_entries(entries), m_previous(environ)
    {
        for ( std::string& entry : m_entries )
            m_pointers.push_back(&entry[0]);
        m_pointers.push_back(nullptr);
        environ = m_pointers.data();
    }

    ~ScopedEnvironment() { environ = m_previous; }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
    char** m_previous;
};

// Each test saves a made-up environment; the fixture forgets it when the test ends. Nothing
// else in the unit test program saves one, so later tests in the same process look up the
// live environment again, as they found it.
class StartupEnvironmentTest : public ::testing::Test
{
protected:
    void TearDown() override { ForgetStartupEnvironment(); }
};

} // anonymous namespace

TEST_F(StartupEnvironmentTest, LooksUpWholeNamesFirstEntryFirst)
{
    const std::vector<std::string> entries = {
        "JAVA_HOME_OLD=/old", "JAVA_HOME=/new", "JAVA_HOME=/second", "EMPTY=", "NO_EQUALS",
        "=nameless", "A=b=c",
    };
    const struct
    {
        const char* name;
        const char* value;      // nullptr: not set
    } cases[] =
    {
        { "JAVA_HOME", "/new" },
        { "JAVA_HOME_OLD", "/old" },
        { "JAVA_HOM", nullptr },
        { "JAVA", nullptr },
        { "EMPTY", "" },
        { "NO_EQUALS", nullptr },
        { "", nullptr },
        { "A", "b=c" },
        { "A=b", nullptr },
        { "a", nullptr },
    };

    const ScopedEnvironment environment(entries);
    // Looked up in the live environment first, then in the copy saved at start.
    for ( const char* state : { "live", "saved" } )
    {
        if ( std::strcmp(state, "saved") == 0 )
            SaveStartupEnvironment();
        for ( const auto& c : cases )
        {
            const char* value = GetStartupVariable(c.name);
            if ( c.value )
                EXPECT_STREQ(value, c.value) << state << " " << c.name;
            else
                EXPECT_EQ(value, nullptr) << state << " " << c.name;
        }
    }

    // The saved copy is handed to started programs as it was, entry for entry.
    std::vector<std::string> saved;
    for ( char* const* entry = StartupEnvironment(); *entry; ++entry )
        saved.push_back(*entry);
    EXPECT_EQ(saved, entries);

    // Forgotten, the copy answers no more: lookups and started programs see the live
    // environment again.
    ForgetStartupEnvironment();
    const ScopedEnvironment later({ "JAVA_HOME=/later" });
    EXPECT_STREQ(GetStartupVariable("JAVA_HOME"), "/later");
    EXPECT_EQ(StartupEnvironment(), environ);
}

TEST_F(StartupEnvironmentTest, LookupsDoNotGrowWithTheEnvironment)
{
    // Environments of n and 8n variables, none of them the names looked up.
    auto makeEntries = [](std::size_t count)
    {
        std::vector<std::string> entries;
        for ( std::size_t n = 0; n < count; ++n )
            entries.push_back("VARIABLE_" + std::to_string(n) + "=value");
        entries.push_back("FOUND=yes");
        return entries;
    };
    const std::size_t n = 2000;
    const std::vector<std::string> small = makeEntries(n);
    const std::vector<std::string> large = makeEntries(8 * n);

    const double growth = GrowthRatio([](std::size_t)
    {
        for ( int lookup = 0; lookup < 20000; ++lookup )
        {
            ASSERT_EQ(GetStartupVariable("Q"), nullptr);
            ASSERT_STREQ(GetStartupVariable("FOUND"), "yes");
        }
    }, n, 5, [&](std::size_t size)
    {
        const ScopedEnvironment environment(size == n ? small : large);
        SaveStartupEnvironment();
    });
    EXPECT_LT(growth, CONSTANT_GROWTH_BOUND);
}
