#include "platform/registry_file.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/growth.h"

namespace
{

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// A file with one key that holds the given value lines.
RegistryFile ParseKey(const std::string& valueLines)
{
    return ParseRegistryFile(kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n" +
                             valueLines + "\r\n");
}

} // anonymous namespace

TEST(RegistryFileTest, KeyExistsWhenNamedOrParentOfANamedKey)
{
    const RegistryFile registry = ParseRegistryFile(
        kHeader +
        "; a comment\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8]\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty]\n");

    EXPECT_TRUE(registry.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8"));
    EXPECT_TRUE(registry.HasKey("hkey_local_machine\\software\\javasoft\\JAVA RUNTIME ENVIRONMENT"));
    EXPECT_TRUE(registry.HasKey("HKLM\\SOFTWARE\\JavaSoft"));
    EXPECT_TRUE(registry.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty"));
    EXPECT_TRUE(registry.HasKey("HKEY_LOCAL_MACHINE"));

    // A name that is only the beginning of a key's name is not that key's parent.
    EXPECT_FALSE(registry.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Java"));
    EXPECT_FALSE(registry.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8\\bin"));
    EXPECT_FALSE(registry.HasKey("HKEY_CURRENT_USER\\SOFTWARE"));
}

TEST(RegistryFileTest, WithoutItsFirstLineAFileHasNoKeys)
{
    for ( const char* text : { "", "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n",
                               "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n" } )
        EXPECT_FALSE(ParseRegistryFile(text).HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE")) << text;
}

TEST(RegistryFileTest, ValuesOfEachForm)
{
    struct Case
    {
        const char* line;
        RegistryValue::Type type;
        std::string data;
    };
    const Case cases[] =
    {
        { "\"V\"=\"C:\\\\Program Files\\\\Java\"", RegistryValue::String, "C:\\Program Files\\Java" },
        { "\"V\"=\"say \\\"hi\\\"\"", RegistryValue::String, "say \"hi\"" },
        { "\"V\"=\"\"", RegistryValue::String, "" },
        { "\"V\"=\"/opt/jr\xC3\xA9\"", RegistryValue::String, "/opt/jr\xC3\xA9" },
        // "%J%\é" with its terminating zero; é is U+00E9.
        { "\"V\"=hex(2):25,00,4a,00,25,00,5c,00,e9,00,00,00", RegistryValue::ExpandString,
          "%J%\\\xC3\xA9" },
        // Continued lines; U+1F600 as a surrogate pair; the text ends at the first zero.
        { "\"V\"=hex(2):41,00,3d,d8,\\\r\n  00,de,00,00,42,00,\\\n  00,00",
          RegistryValue::ExpandString, "A\xF0\x9F\x98\x80" },
        { "\"V\"=hex(2):", RegistryValue::ExpandString, "" },
        { "\"V\"=hex(2):00,d8,41,00,00,00", RegistryValue::ExpandString, "\xEF\xBF\xBD" "A" },
        { "\"V\"=hex(1):31,00,2e,00,38,00,00,00", RegistryValue::String, "1.8" },
        { "\"V\"=hex(7):61,00,00,00,62,00,00,00,00,00", RegistryValue::Other, "a" },
        { "\"V\"=hex:31,32,00,33", RegistryValue::Other, "12" },
        { "\"V\"=dword:00003231", RegistryValue::Other, "12" },
        { "\"V\"=dword:00000000", RegistryValue::Other, "" },
        // A comment is never continued, whatever it ends in.
        { "; see C:\\\r\n\"V\"=\"1.8\"", RegistryValue::String, "1.8" },
    };
    for ( const Case& c : cases )
    {
        const RegistryFile registry = ParseKey(c.line);
        const RegistryValue* value = registry.FindValue("HKLM\\Software\\Test", "v");
        ASSERT_NE(value, nullptr) << c.line;
        EXPECT_EQ(value->type, c.type) << c.line;
        EXPECT_EQ(value->data, c.data) << c.line;
    }
}

TEST(RegistryFileTest, LinesNotUnderstoodAreSkipped)
{
    const char* lines[] =
    {
        "\"V\"=\"unterminated",
        "\"V\"=\"text\" trailing",
        "\"V\"=hex(2):4g,00",
        "\"V\"=hex(2):41,00,",
        "\"V\"=dword:123",
        "\"V\"=-",
        "\"V\" = \"spaced\"",
        "V=\"unquoted name\"",
        ";\"V\"=\"commented out\"",
    };
    for ( const char* line : lines )
        EXPECT_EQ(ParseKey(line).FindValue("HKLM\\SOFTWARE\\Test", "V"), nullptr) << line;
}

TEST(RegistryFileTest, NamesAndKeysOfValues)
{
    const RegistryFile registry = ParseRegistryFile(
        kHeader +
        "\"Orphan\"=\"before any key\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n"
        "@=\"default\"\n"
        "\"Na\\\"me\"=\"escaped name\"\n"
        "\"JavaHome\"=\"first\"\n"
        "\"JAVAHOME\"=\"second\"\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Removed]\n"
        "\"Lost\"=\"under a removed key\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\B]\n"
        "\"Other\"=\"b\"\n");

    const RegistryValue* value = registry.FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\A", "");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, "default");
    value = registry.FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\A", "Na\"me");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, "escaped name");
    value = registry.FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\A", "javahome");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, "second");

    EXPECT_EQ(registry.FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\A", "Other"), nullptr);
    EXPECT_EQ(registry.FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\B", "JavaHome"), nullptr);
    EXPECT_FALSE(registry.HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Removed"));
    EXPECT_EQ(registry.keys.size(), 2u);
}

TEST(RegistryFileTest, NamesMatchWithoutRegardToCaseInEveryScript)
{
    const RegistryFile registry = ParseRegistryFile(
        kHeader +
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\\xC3\x84-1\\\xCE\xA3\xCE\xB9\xCF\x83]\n"
        "\"\xC3\x96l\"=\"found\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bytes\xFF]\n");

    // Ä-1 as ä-1, Σισ as σΙΣ; Öl as öL.
    EXPECT_TRUE(registry.HasKey("hklm\\software\\\xC3\xA4-1"));
    EXPECT_TRUE(registry.HasKey("HKLM\\SOFTWARE\\\xC3\xA4-1\\\xCF\x83\xCE\x99\xCE\xA3"));
    const RegistryValue* value = registry.FindValue(
        "HKLM\\SOFTWARE\\\xC3\xA4-1\\\xCF\x83\xCE\x99\xCE\xA3", "\xC3\xB6L");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, "found");

    // Bytes that are not UTF-8 match only themselves.
    EXPECT_TRUE(registry.HasKey("HKLM\\SOFTWARE\\bytes\xFF"));
    EXPECT_FALSE(registry.HasKey("HKLM\\SOFTWARE\\bytes\xDF"));
    EXPECT_FALSE(registry.HasKey("HKLM\\SOFTWARE\\\xC3\xA5-1"));
}

// Continued hex(2) lines, as regedit wraps a long expandable value: joining them takes time
// proportional to the text, not to the square of the number of lines.
TEST(RegistryFileTest, LongContinuedValuesParseInLinearTime)
{
    // A file whose value runs over about size bytes of lines, and the value it holds.
    auto file = [](std::size_t size, std::string& expected)
    {
        std::string text = kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"V\"=hex(2):";
        while ( text.size() < size )
        {
            text += "41,00,42,00,43,00,44,00,45,00,46,00,47,00,48,00,49,00,4a,00,4b,00,4c,00,\\\r\n  ";
            expected += "ABCDEFGHIJKL";
        }
        return text + "00,00\r\n";
    };

    // Large enough that the line being joined outgrows the sanitizer allocator's small
    // blocks at both sizes: each size then takes fresh pages alike, whether the allocator
    // reuses freed memory or not, and linear work gives about 8 in one process with every
    // other test too. A quadratic join takes minutes at this size, and ctest's time limit
    // ends it as a failure.
    const std::size_t n = 512 * 1024;
    std::map<std::size_t, std::string> texts, values;
    for ( std::size_t size : { n, 8 * n } )
        texts[size] = file(size, values[size]);

    const double growth = GrowthRatio([&](std::size_t size)
    {
        const RegistryFile registry = ParseRegistryFile(texts.at(size));
        const RegistryValue* value = registry.FindValue("HKLM\\SOFTWARE\\Test", "V");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->data, values.at(size));
    }, n);
    EXPECT_LT(growth, LINEAR_GROWTH_BOUND);
}

TEST(RegistryFileTest, Utf16FileAsRegeditWritesIt)
{
    const std::string utf8 = kHeader +
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"V\"=\"C:\\\\Java\\\\jr\xC3\xA9\"\r\n";
    std::string utf16 = "\xFF\xFE";
    for ( char c : utf8 )
    {
        if ( c == '\xC3' )
            continue;
        utf16 += c == '\xA9' ? '\xE9' : c;  // é as U+00E9
        utf16 += '\0';
    }

    const RegistryFile registry = ParseRegistryFile(utf16);
    const RegistryValue* value = registry.FindValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Test", "V");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, "C:\\Java\\jr\xC3\xA9");
}

TEST(RegistryFileTest, ExpandPercentReferences)
{
    const std::map<std::string, std::string> environment =
    {
        { "HOME", "/home/u" }, { "EMPTY", "" }, { "PCT", "%HOME%" }, { "B", "b" },
    };
    auto lookup = [&environment](const std::string& name) -> const char*
    {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    };

    const struct
    {
        const char* text;
        const char* expanded;
    } cases[] =
    {
        { "%HOME%/jre", "/home/u/jre" },
        { "a%EMPTY%b", "ab" },
        { "%UNSET%/jre", "%UNSET%/jre" },
        { "%UNSET%B%", "%UNSETb" },        // the unmatched name's closing sign opens the next
        { "100%", "100%" },
        { "%%", "%%" },
        { "%PCT%", "%HOME%" },             // a value is not expanded again
        { "%home%", "%home%" },            // names are the environment's, case and all
        { "", "" },
    };
    for ( const auto& c : cases )
        EXPECT_EQ(ExpandPercentReferences(c.text, lookup), c.expanded) << c.text;
}
