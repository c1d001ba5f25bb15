/*
 * Checks SplitCommandLine against a table of lines and their expected words. Blanks and tabs
 * separate words, and single and double quotes group text and join it to neighbouring text. A
 * backslash escapes the next character inside or outside quotes, and shell characters stay
 * literal.
 */
#include "platform/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(CommandLineTest, SplitsByUnixRules)
{
    typedef std::vector<std::string> Words;
    const struct
    {
        const char* line;
        // An empty vector means no words at all, while an empty quoted pair still yields one empty
        // word, as the "\"\" x" row shows.
        Words words;
    } cases[] =
    {
        { "", Words() },
        { " \t ", Words() },
        { "/opt/jre/install", Words({ "/opt/jre/install" }) },
        { "  setup.bin   -q\t--dir=/opt ", Words({ "setup.bin", "-q", "--dir=/opt" }) },
        { "\"/opt/my jre/setup\" -q", Words({ "/opt/my jre/setup", "-q" }) },
        { "'it\"s' \"it's\"", Words({ "it\"s", "it's" }) },
        { "a\\ b c\\\"d", Words({ "a b", "c\"d" }) },
        { "'a\\'b'", Words({ "a'b" }) },                  // a backslash escapes inside quotes too
        { "pre\"fix  suf\"fix", Words({ "prefix  suffix" }) },
        { "\"\" x", Words({ "", "x" }) },
        { "'unclosed quote", Words({ "unclosed quote" }) },
        { "trailing\\", Words({ "trailing" }) },
        { "$HOME ; `id` | *", Words({ "$HOME", ";", "`id`", "|", "*" }) },
        { "line\nbreak", Words({ "line\nbreak" }) },      // only blanks and tabs separate
        { "jr\xC3\xA9 \xA0\x85\xFF", Words({ "jr\xC3\xA9", "\xA0\x85\xFF" }) },
    };
    // The line is streamed after a failed comparison, so the failing row is named in the report.
    for ( const auto& c : cases )
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}
