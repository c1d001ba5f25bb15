// The grammar of launcher.ini, as one table:
// a text, what the launcher reads from it, a few direct look-ups and the diagnostics.

#include "launcher/ini_reader.h"
#include "launcher/launcher_parameters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/unit/growth.h"

using namespace std::string_literals;

namespace
{

// A fixed environment, so that the table does not depend on the machine.
const char* FakeEnvironment(const std::string& name)
{
    // Static, so the c_str pointers returned below stay valid after each call. HOME serves the
    // expansion rows, and EMPTY is a variable that is set but empty.
    static const std::map<std::string, std::string> variables = {
        { "HOME", "/home/tester" },
        { "EMPTY", "" },
    };
    const auto found = variables.find(name);
    // nullptr marks an unset name, distinct from the empty string of EMPTY, which expansion
    // replaces with nothing.
    return found == variables.end() ? nullptr : found->second.c_str();
}

// One direct look-up: the value expected, or nullptr when the key must be absent.
struct Lookup
{
    // Passed to Find as written, so it may use any letter case or contain slashes, dots and
    // dot-dots that Find normalises.
    const char* group;
    // ASCII letters in the key match regardless of case.
    const char* key;
    const char* value;
};

// One row of the table: the text to parse, the three launcher values, the diagnostic summary and
// any raw look-ups.
struct GrammarCase
{
    // Doubles as the test name, so it must be unique and made only of letters, digits and
    // underscores.
    const char* title;
    // A std::string rather than a pointer, so rows written with the s suffix keep their embedded
    // NUL bytes and full length.
    std::string text;
    // Compared as a string, so an empty expectation covers both a missing key and a key set to
    // nothing, as in EmptyJarInWin32Overrides.
    const char* jar;            // what ReadLauncherParameters gives
    const char* jre;
    const char* download;
    // Built by DescribeDiagnostics; an empty string means no diagnostics at all.
    const char* diagnostics;    // level and line of each, in order: "E3 W5"
    // Answered by IniDocument::Find on the parsed document before expansion, which is why
    // ExpandedJar still finds "$HOME/a.jar".
    std::vector<Lookup> lookups;
};

// gtest prints a failing parameter through this operator, so a failure names the row by its title.
std::ostream& operator<<(std::ostream& stream, const GrammarCase& c)
{
    return stream << c.title;
}

// Tracing the unescaping rows: a backslash before an unknown character drops both, so "\P" and
// "\s" vanish in SingleBackslashPath while "\n" becomes a newline, giving "C:rogram Files", a
// newline and "etup.jar". Expansion runs on the unescaped value. "\\$HOME" unescapes to "\$HOME",
// and that backslash then blocks expansion, leaving "$HOME". A single "\$" is dropped whole,
// leaving "HOME".
const GrammarCase GRAMMAR_CASES[] = {
    // Text and lines.
    { "Simple", "jar=setup.jar\njre=jre.exe /s\ndownload=http://example.com/java\n",
      "setup.jar", "jre.exe /s", "http://example.com/java", "", {} },
    { "EmptyFileIsBroken", "", "", "", "", "", {} },
    { "OnlyCommentsAndBlankLines", "; jar=a.jar\n# jar=b.jar\n   \n\t; c\n\n  # c\n",
      "", "", "", "", {} },
    { "CrLfLineEnds", "jar=a.jar\r\njre=b.exe\r\ndownload=c\r\n",
      "a.jar", "b.exe", "c", "", {} },
    { "CrOnlyLineEnds", "jar=a.jar\rjre=b.exe\rdownload=c\r", "a.jar", "b.exe", "c", "", {} },
    { "LfOnlyLineEnds", "jar=a.jar\njre=b.exe\ndownload=c\n", "a.jar", "b.exe", "c", "", {} },
    { "LastLineNeedsNoLineEnd", "jre=b.exe\njar=a.jar", "a.jar", "b.exe", "", "", {} },
    { "CrLfCountsAsOneLineEnd", "bad\r\n\r\nbad\r\njar=a.jar", "a.jar", "", "", "E1 E3", {} },
    { "LfCrCountsAsTwoLineEnds", "bad\n\rbad\n\rjar=a.jar", "a.jar", "", "", "E1 E3", {} },
    { "LoneCrLineNumbers", "bad\rbad\rjar=a.jar\rbad", "a.jar", "", "", "E1 E2 E4", {} },
    { "NulEndsTheText", "jar=a.jar\n\0jar=b.jar\n"s, "a.jar", "", "", "", {} },
    { "NulInsideValue", "jre=x\njar=a\0b.jar\n"s, "a", "x", "", "", {} },
    { "NulBeforeJar", "jre=x\0\njar=a.jar\n"s, "", "x", "", "", {} },
    { "Utf16LittleEndianReadsAsBroken",
      "\xFF\xFEj\0a\0r\0=\0a\0.\0j\0a\0r\0\r\0\n\0"s, "", "", "", "E1", {} },
    // Only a byte-order mark at the very start is skipped; one inside the text is bytes.
    { "Utf8ByteOrderMarkAtTheStart", "\xEF\xBB\xBFjar=a.jar\r\n\xEF\xBB\xBFjre=b\r\n", "a.jar", "",
      "", "", { { "", "\xEF\xBB\xBFjre", "b" } } },
    { "Utf16BigEndianReadsAsBroken", "\0j\0a\0r\0=\0a\0.\0j\0a\0r\0\n"s, "", "", "", "", {} },
    { "LeadingBlanksOfEachKind", " \t\v\fjar=a.jar", "a.jar", "", "", "", {} },
    { "ByteAbove127IsNoBlank", "\xA0jar=a.jar\njre\xA0=b\ndownload= \xA0x", "", "", "\xA0x",
      "", { { "", "\xA0jar", "a.jar" }, { "", "jre\xA0", "b" } } },
    { "CommentAfterKeyBelongsToValue", "jar = setup.jar ; installer\njre=#x",
      "setup.jar ; installer", "#x", "", "", {} },
    { "BlanksAroundEquals", "jar \t\v\f= \t\v\fa.jar", "a.jar", "", "", "", {} },
    { "TrailingBlanksKept", "jar=a.jar  \t", "a.jar  \t", "", "", "", {} },
    { "ValueWithEqualsSigns", "download=http://example.com/?a=b=c",
      "", "", "http://example.com/?a=b=c", "", {} },
    { "EmptyValue", "jar=a.jar\njre=\ndownload=   ", "a.jar", "", "", "",
      { { "", "jre", "" }, { "", "download", "" } } },

    // Group headers and the group win32.
    { "Win32Overrides", "jar=a.jar\njre=t.exe\n[win32]\njar=b.jar\n",
      "b.jar", "t.exe", "", "", {} },
    { "JarOnlyInWin32", "[win32]\njar=w.jar\n", "w.jar", "", "", "", {} },
    { "EmptyJarInWin32Overrides", "jar=a.jar\n[win32]\njar=\n", "", "", "", "", {} },
    { "NamesIgnoreCase", "JAR=a.jar\n[WIN32]\nJar=b.jar\n", "b.jar", "", "", "",
      { { "", "jar", "a.jar" }, { "win32", "JAR", "b.jar" }, { "Win32", "jAr", "b.jar" } } },
    { "SlashBeforeGroupName", "[/win32]\njar=b.jar", "b.jar", "", "", "", {} },
    { "EmptyNamesInPathSkipped", "[//Win32//]\njar=b.jar", "b.jar", "", "", "", {} },
    { "HeaderWithoutBracketKeepsGroup", "jar=a.jar\n[win32\njar=b.jar\n",
      "b.jar", "", "", "E2 W3", { { "win32", "jar", nullptr } } },
    { "HeaderWithoutBracketKeepsWin32", "[win32]\njar=w.jar\n[other\njre=r.exe\n",
      "w.jar", "r.exe", "", "E3", { { "win32", "jre", "r.exe" }, { "other", "jre", nullptr } } },
    { "BareBracketIsBrokenHeader", "[\njar=a.jar", "a.jar", "", "", "E1", {} },
    { "LeadingBlanksBeforeHeader", " \t[win32]\njar=b.jar", "b.jar", "", "", "", {} },
    { "TextAfterHeaderWarns", "jar=a.jar\n[win32] x\njar=b.jar\n", "b.jar", "", "", "W2", {} },
    { "SecondBracketAfterHeaderWarns", "[win32]]\njar=b.jar", "b.jar", "", "", "W1", {} },
    { "CommentAfterHeader", "[win32] ; c\njar=b.jar\n[] \t# c\njre=t", "b.jar", "t", "", "",
      { { "", "jre", "t" } } },
    { "SpacesAndTabsAfterHeader", "[win32] \t \njar=b.jar", "b.jar", "", "", "", {} },
    // Only spaces and tabs may follow the "]": a vertical tab is other text.
    { "VerticalTabAfterHeaderWarns", "[win32]\v\njar=b.jar", "b.jar", "", "", "W1", {} },
    { "EscapedBracketInHeader", "[win\\]32]\njar=x", "", "", "", "",
      { { "win\\]32", "jar", "x" }, { "win32", "jar", nullptr } } },
    { "EscapedClosingBracketLeavesHeaderOpen", "[win32\\]\njar=x", "x", "", "", "E1", {} },
    { "EscapedBackslashBeforeBracket", "[win32\\\\]\njar=x", "", "", "", "",
      { { "win32\\\\", "jar", "x" } } },
    { "BackslashInHeaderRemoved", "[w\\in32]\njar=x", "x", "", "", "", {} },
    { "BlanksInsideBracketsBelongToName", "[ win32 ]\njar=x", "", "", "", "",
      { { " win32 ", "jar", "x" } } },
    { "LeadingBlankBelongsToName", "[ win32]\njar=x", "", "", "", "",
      { { " win32", "jar", "x" }, { "win32", "jar", nullptr } } },
    { "SubgroupIsNotWin32", "[win32/x]\njar=x", "", "", "", "",
      { { "win32/x", "jar", "x" }, { "/WIN32/X/", "jar", "x" } } },
    { "EscapedSlashIsPartOfName", "[win32\\/x]\njar=x", "", "", "", "",
      { { "win32\\/x", "jar", "x" }, { "win32/x", "jar", nullptr } } },
    { "EmptyHeaderReturnsToTop", "[win32]\njre=w\n[]\njar=a.jar\n[/]\ndownload=d",
      "a.jar", "w", "d", "", { { "win32", "jar", nullptr } } },
    { "DotAndDotDotInHeader", "[win32/x/..]\njar=w\n[./win32/.]\njre=t\n[..]\ndownload=d",
      "w", "t", "d", "", {} },
    { "GroupOpenedTwiceAccumulates", "[win32]\njar=a\n[]\njre=t\n[Win32]\ndownload=d",
      "a", "t", "d", "", {} },
    // Only ASCII letters match without regard to case: not Latin-1 bytes, not UTF-8.
    { "BytesAbove127KeepTheirCase", "K\xC4Y=1\nk\xE4y=2\n\xC3\x84=3\n\xC3\xA4=4\n[G\xC4]\njar=x",
      "", "", "", "",
      { { "", "k\xC4y", "1" }, { "", "K\xE4Y", "2" }, { "", "\xC3\x84", "3" },
        { "", "\xC3\xA4", "4" }, { "g\xC4", "jar", "x" }, { "g\xE4", "jar", nullptr } } },

    // Key lines.
    { "SlashInKeyIsLiteral", "win32/jar=x", "", "", "", "", { { "", "win32/jar", "x" } } },
    { "KeyLineWithoutEquals", "jar\njar x=1\njar=a.jar\n", "a.jar", "", "", "E1 E2", {} },
    { "BackslashInKeyName", "j\\ar=x\nja\\ r=y\nja\\=r=z\ndown\\", "x", "", "", "E4",
      { { "", "ja r", "y" }, { "", "ja=r", "z" } } },
    { "EscapedExclamationIsOrdinary", "\\!jar=x\njar=a", "a", "", "", "",
      { { "", "!jar", "x" } } },
    { "EmptyKeyName", "=x\njar=a", "a", "", "", "", { { "", "", "x" } } },
    { "ImmutableFirstWins", "!jar=a.jar\njar=b.jar\n", "a.jar", "", "", "W2", {} },
    // A second "!" line is ignored too.
    { "SecondImmutableLineIgnored", "!JAR=a.jar\n!jar=b.jar\n", "a.jar", "", "", "W2", {} },
    { "PlainThenImmutable", "jar=a\n!jar=b\njar=c\n", "b", "", "", "W2 W3", {} },
    { "ImmutableOnlyInItsGroup", "!jar=a\n[win32]\njar=b", "b", "", "", "", {} },
    { "IndentedImmutableLine", " \t!jar=a\njar=b", "a", "", "", "W2", {} },
    { "ImmutableWhenGroupOpenedAgain", "[win32]\n!jar=a\n[]\njre=t\n[WIN32]\njar=b",
      "a", "t", "", "W6", {} },
    { "RepeatedKeyLaterWins", "jar=a.jar\njar=b.jar\n", "b.jar", "", "", "W2", {} },
    { "RepeatedKeyIgnoringCase", "jar=a.jar\n\nJAR=b.jar\n", "b.jar", "", "", "W3", {} },

    // Quoted values.
    { "QuotedValue", "jar=\"a b.jar\"", "a b.jar", "", "", "", {} },
    { "QuotedValueThenBlanks", "jar=\"a.jar\"  ", "a.jar  ", "", "", "W1", {} },
    { "StrayQuoteInQuotedValue", "jar=\"a\"b\"", "ab", "", "", "W1", {} },
    { "QuotesInUnquotedValueAreOrdinary", "jar=a\"b\"", "a\"b\"", "", "", "", {} },
    { "EscapedQuoteInQuotedValue", "jar=\"a\\\"b\"", "a\"b", "", "", "", {} },
    { "EscapedBackslashBeforeClosingQuote", "jar=\"a\\\\\"", "a\\", "", "", "", {} },
    { "QuotedValueWithoutClosingQuote", "jar=\"abc", "abc", "", "", "", {} },
    { "LoneQuote", "jar=a\njre=\"\ndownload=\"\"", "a", "", "", "", {} },

    // Unescaping.
    { "SingleBackslashPath", "jar=C:\\Program Files\\new\\setup.jar",
      "C:rogram Files\newetup.jar", "", "", "", {} },
    { "DoubledBackslashPath", "jar=C:\\\\Program Files\\\\setup.jar",
      "C:\\Program Files\\setup.jar", "", "", "", {} },
    { "ForwardSlashPath", "jar=C:/Program Files/setup.jar", "C:/Program Files/setup.jar",
      "", "", "", {} },
    { "EscapesInValue", "jar=a\\tb\\rc\\nd\\\"e\\qf", "a\tb\rc\nd\"ef", "", "", "", {} },
    { "BackslashAtEndRemoved", "jar=a.jar\\", "a.jar", "", "", "", {} },

    // Expansion after unescaping, with the fixed environment.
    { "ExpandedJar", "jar=$HOME/a.jar\njre=%HOME%\\\\jre.exe", "/home/tester/a.jar",
      "/home/tester\\jre.exe", "", "", { { "", "jar", "$HOME/a.jar" } } },
    { "UnsetReferenceStays", "jar=${UNSET}/a.jar", "${UNSET}/a.jar", "", "", "", {} },
    { "EmptyVariableMakesJarEmpty", "jar=%EMPTY%", "", "", "", "", {} },
    { "UnterminatedReferences", "jar=${HOME\njre=$(HOME\ndownload=%HOME",
      "/home/tester", "/home/tester", "/home/tester", "", {} },
    { "DollarAtEnd", "jar=a$\njre=$", "a$", "$", "", "", {} },
    { "PercentEncodedUrl", "download=http://example.com/a%20b%2Fc%3d?q=%7E",
      "", "", "http://example.com/a%20b%2Fc%3d?q=%7E", "", {} },
    { "SingleBackslashBeforeDollarIsUnescapedAway", "jar=\\$HOME", "HOME", "", "", "", {} },
    { "DoubledBackslashBeforeDollarIsLiteral", "jar=\\\\$HOME\njre=\\\\%HOME%",
      "$HOME", "%HOME%", "", "", {} },
};

std::string DescribeDiagnostics(const std::vector<IniDiagnostic>& diagnostics)
{
    std::string text;
    for ( const IniDiagnostic& diagnostic : diagnostics )
    {
        if ( !text.empty() )
            text += ' ';
        // Any level other than Error prints as W.
        text += diagnostic.level == IniDiagnostic::Error ? 'E' : 'W';
        text += std::to_string(diagnostic.line);
    }
    return text;
}

// An empty fixture that only carries the GrammarCase parameter.
class GrammarTest : public ::testing::TestWithParam<GrammarCase>
{
};

// Parses the row's text, derives the launcher values with the fixed environment, and then checks
// the diagnostics and the raw look-ups.
TEST_P(GrammarTest, ReadsAsTheGrammarSays)
{
    const GrammarCase& c = GetParam();

    // Starts empty, so that after ParseIni it holds exactly what this text produced.
    std::vector<IniDiagnostic> diagnostics;
    const IniDocument document = ParseIni(c.text, diagnostics);

    // Expansion happens here rather than in ParseIni; only these three derived values see the
    // environment, while the document keeps unexpanded text.
    const LauncherParameters parameters = ReadLauncherParameters(document, FakeEnvironment);
    EXPECT_EQ(parameters.jar, c.jar);
    EXPECT_EQ(parameters.jre, c.jre);
    EXPECT_EQ(parameters.download, c.download);

    // Both order and line numbers count: "E1 E3" and "E3 E1" differ.
    EXPECT_EQ(DescribeDiagnostics(diagnostics), c.diagnostics);
    // Every diagnostic must carry some explanation besides its level and line.
    for ( const IniDiagnostic& diagnostic : diagnostics )
        EXPECT_FALSE(diagnostic.text.empty());

    for ( const Lookup& lookup : c.lookups )
    {
        // Labels any failure below with the group and key being looked up.
        SCOPED_TRACE("group '"s + lookup.group + "', key '" + lookup.key + "'");
        const std::string* value = document.Find(lookup.group, lookup.key);
        if ( lookup.value == nullptr )
            EXPECT_EQ(value, nullptr) << "found: " << *value;
        else if ( value == nullptr )
            ADD_FAILURE() << "not found";
        else
            EXPECT_EQ(*value, lookup.value);
    }
}

// The fourth argument names each instance after its row, for example
// LauncherIni/GrammarTest.ReadsAsTheGrammarSays/Simple, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(LauncherIni, GrammarTest, ::testing::ValuesIn(GRAMMAR_CASES),
                         [](const ::testing::TestParamInfo<GrammarCase>& info) {
                             return std::string(info.param.title);
                         });

// Every spelling of one path finds the same group. Case is folded, leading, trailing and doubled
// slashes are dropped, "." is ignored, and ".." removes the name before it.
TEST(IniReader, GroupPathsAreNormalised)
{
    std::vector<IniDiagnostic> diagnostics;
    const IniDocument document = ParseIni("[Win32]\nJar=w\n[A/b\\/c]\nk=v\n", diagnostics);

    for ( const char* path : { "win32", "/win32", "WIN32", "//win32/", "x/../win32", "./win32" } )
    {
        const std::string* value = document.Find(path, "JAR");
        ASSERT_NE(value, nullptr) << path;
        EXPECT_EQ(*value, "w") << path;
    }
    // The key exists only under win32, so the top group has no jar.
    EXPECT_EQ(document.Find("", "jar"), nullptr);
    // Groups are stored under the normalised lower-case name, so "[Win32]" becomes "win32".
    EXPECT_EQ(document.groups.count("win32"), 1u);
    // The unescaped slash splits the path, while the escaped one stays in the stored name with its
    // backslash: "[A/b\/c]" becomes "a/b\/c".
    EXPECT_EQ(document.groups.count("a/b\\/c"), 1u);
    // Keys are stored folded as well, so "Jar" is counted under "jar".
    EXPECT_EQ(document.groups.at("win32").count("jar"), 1u);
    // None of these headers or keys produces an error or a warning.
    EXPECT_TRUE(diagnostics.empty());
}

TEST(IniReader, ImmutableFlagIsKept)
{
    std::vector<IniDiagnostic> diagnostics;
    // The "!" is stripped from the key name and kept as a flag on the entry.
    const IniDocument document = ParseIni("!jar=a\njre=b\n", diagnostics);
    const IniDocument::Group& top = document.groups.at("");
    EXPECT_TRUE(top.at("jar").immutable);
    EXPECT_FALSE(top.at("jre").immutable);
}

TEST(IniReader, DiagnosticsAreAppendedAndNameTheKey)
{
    // Starts with one default element so the test can tell appending from replacing: the repeated
    // key must add exactly one entry, at index 1.
    std::vector<IniDiagnostic> diagnostics(1);
    ParseIni("jar=a\nJar=b\n", diagnostics);
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[1].level, IniDiagnostic::Warning);
    // The warning is reported on the line that repeats the key.
    EXPECT_EQ(diagnostics[1].line, 2u);
    EXPECT_NE(diagnostics[1].text.find("'jar'"), std::string::npos) << diagnostics[1].text;
    EXPECT_NE(diagnostics[1].text.find("line 1"), std::string::npos) << diagnostics[1].text;
}

TEST(IniReader, DiagnosticsAreBounded)
{
    std::string text;
    // Each of these 100000 lines lacks an "=", so each on its own would be an error.
    for ( int n = 0; n < 100000; ++n )
        text += "broken\n";
    text += "jar=a.jar\n";

    std::vector<IniDiagnostic> diagnostics;
    const IniDocument document = ParseIni(text, diagnostics);
    ASSERT_EQ(diagnostics.size(), 1001u);
    EXPECT_EQ(diagnostics[999].level, IniDiagnostic::Error);
    EXPECT_EQ(diagnostics[999].line, 1000u);
    EXPECT_EQ(diagnostics[1000].level, IniDiagnostic::Warning);
    // The cap limits only the reports; parsing goes on, so the key on the last line is still read.
    ASSERT_NE(document.Find("", "jar"), nullptr);
    EXPECT_EQ(*document.Find("", "jar"), "a.jar");
}

TEST(IniReader, LongNamesAreCutInReports)
{
    std::vector<IniDiagnostic> diagnostics;
    // A single key line a million bytes long with no "=" yields exactly one error.
    ParseIni(std::string(1000000, 'k') + "\n", diagnostics);
    ASSERT_EQ(diagnostics.size(), 1u);
    // The report stays short because the name is cut, not quoted whole.
    EXPECT_LT(diagnostics[0].text.size(), 200u);
}

// Each of the shapes that a careless reader handles in quadratic time: a long value, many
// quotes, many backslashes, a long broken header, a long key without "=", and very many
// short lines. Parsing eight times as much takes about eight times as long.
TEST(IniReader, LargeInputsParseInLinearTime)
{
    typedef std::string (*Shape)(std::size_t size);
    // Each lambda builds one shape at the requested size: a long value, many quotes, many
    // backslashes, a header broken by backslashes, a header of slashes, a key without "=", a run
    // of "!", and many short lines.
    const Shape shapes[] = {
        [](std::size_t size) { return "jar=" + std::string(size, 'a'); },
        [](std::size_t size) { return "jar=\"" + std::string(size, '"'); },
        [](std::size_t size) { return "jar=" + std::string(size, '\\'); },
        [](std::size_t size) { return "[" + std::string(size, '\\'); },
        [](std::size_t size) { return "[" + std::string(size, '/') + "]"; },
        [](std::size_t size) { return std::string(size, 'k'); },
        [](std::size_t size) { return std::string(size, '!') + "=x"; },
        [](std::size_t size) {
            // Repeats one short block until the size is reached, so the text can end slightly past
            // it.
            std::string lines;
            while ( lines.size() < size )
                lines += "[g]\r\nk=v\rjar=a\n; c\n";
            return lines;
        },
    };

    // The shape count comes from the array size, so adding a shape needs no other change.
    for ( std::size_t shape = 0; shape < sizeof(shapes) / sizeof(shapes[0]); ++shape )
    {
        // TextGrowthRatio makes each shape at 1 MiB and 8 MiB beforehand and compares the least
        // thread processor time over five runs of each size.
        const double growth = TextGrowthRatio(shapes[shape], [](const std::string& text)
        {
            std::vector<IniDiagnostic> diagnostics;
            ParseIni(text, diagnostics);
            // Even inputs full of repeated or broken lines stay within the 1001-diagnostic cap.
            EXPECT_LE(diagnostics.size(), 1001u);
        });
        // The bound of 24 lies between the ratio of about 8 for linear work and about 64 for
        // quadratic work.
        EXPECT_LT(growth, LINEAR_GROWTH_BOUND) << "shape " << shape;
    }

    std::vector<IniDiagnostic> diagnostics;
    // This is jar=" followed by 1000 quotes. The first quote opens the value, the next closes it
    // empty, and the rest are strays.
    const IniDocument document = ParseIni(shapes[1](1000), diagnostics);
    ASSERT_NE(document.Find("", "jar"), nullptr);
    // The strays are dropped, so the value stays empty.
    EXPECT_TRUE(document.Find("", "jar")->empty());
    ASSERT_EQ(diagnostics.size(), 1u);
    // All the strays on the line cost a single warning, not one each.
    EXPECT_EQ(diagnostics[0].level, IniDiagnostic::Warning);
}

} // anonymous namespace
