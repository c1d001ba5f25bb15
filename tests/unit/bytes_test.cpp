/*
 * Checks that ToBytes and FromBytes carry every byte value through unchanged, and that DisplayText
 * decodes valid UTF-8 while showing any other byte as a \xNN escape.
 */
#include "platform/bytes.h"

#include <string>

#include <gtest/gtest.h>

TEST(BytesTest, ValuesTravelByteForByte)
{
    std::string every;
    for ( int byte = 0; byte < 256; ++byte )
        every += static_cast<char>(byte);
    EXPECT_EQ(ToBytes(FromBytes(every)), every);
    // Each of the 256 byte values, NUL and those above 0x7F included, becomes exactly one
    // character.
    EXPECT_EQ(FromBytes(every).length(), 256u);

    // 12305 bytes, which is not a multiple of 4096.
    const std::string large(3 * 4096 + 17, '\xE9');
    EXPECT_EQ(ToBytes(FromBytes(large)), large);
}

TEST(BytesTest, DisplayTextDecodesUtf8AndShowsOtherBytes)
{
    const struct
    {
        std::string bytes;
        const wchar_t* shown;
    } cases[] =
    {
        { "HKLM\\SOFTWARE", L"HKLM\\SOFTWARE" },
        { "1.8-\xC3\xBC", L"1.8-\u00FC" },
        { "\xF0\x9F\x98\x80", L"\U0001F600" },
        { "a\xFF" "b", L"a\\xFFb" },
        { "\xC3", L"\\xC3" },                           // cut short
        { "\xC0\xAF", L"\\xC0\\xAF" },                  // overlong
        { "\xED\xA0\x80", L"\\xED\\xA0\\x80" },         // a surrogate
        { std::string("a\0b", 3), L"a\\x00b" },
        { "", L"" },
    };
    // Streaming the bytes names the failing case.
    for ( const auto& c : cases )
        EXPECT_EQ(DisplayText(c.bytes), wxString(c.shown)) << c.bytes;
}
