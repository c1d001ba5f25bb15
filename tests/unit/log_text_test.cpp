// Log texts filled in with their argument as printf would fill the translation.

#include "platform/log_text.h"

#include <gtest/gtest.h>

TEST(LogTextTest, FillsEveryStringPlaceholderAsPrintfWould)
{
    const struct
    {
        const char* translation;
        const char* filled;
    } cases[] =
    {
        { "Can't read value of '%s'", "Can't read value of 'KEY'" },
        { "Wert von \xc2\xbb%1$s\xc2\xab nicht lesbar", "Wert von \xc2\xbbKEY\xc2\xab nicht lesbar" },
        { "%1$s und %1$s", "KEY und KEY" },
        { "[%5s]", "[  KEY]" },
        { "[%-5s]", "[KEY  ]" },
        { "[%1$-5s]", "[KEY  ]" },
        { "[%05s]", "[  KEY]" },
        { "[%.2s]", "[KE]" },
        { "[%2.1s]", "[ K]" },
        { "[%.s]", "[]" },
        { "[%2s]", "[KEY]" },
        { "100%% von %s", "100% von KEY" },
        // What printf would not read as this string's placeholder stays as it is.
        { "%2$s %d %", "%2$s %d %" },
        { "no placeholder", "no placeholder" },
    };
    for ( const auto& c : cases )
    {
        EXPECT_EQ(FillIn(wxString::FromUTF8(c.translation), "KEY").utf8_string(), c.filled)
            << c.translation;
    }
}
