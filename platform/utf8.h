#ifndef PLATFORM_UTF8_H
#define PLATFORM_UTF8_H

#include <string>

#include <glib.h>

// Appends a character to UTF-8 text.
inline void AppendUtf8(std::string& text, gunichar c)
{
    char encoded[6];
    text.append(encoded, g_unichar_to_utf8(c, encoded));
}

// Walks bytes as UTF-8 text: calls onCharacter with each character that is validly encoded
// (as a gunichar), and onByte with each byte that is not part of one, in order.
template <typename OnCharacter, typename OnByte>
void WalkUtf8(const std::string& bytes, OnCharacter onCharacter, OnByte onByte)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while ( p != end )
    {
        // -1: not UTF-8 here; -2: cut short, or holding a NUL byte.
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if ( c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) )
        {
            onByte(static_cast<unsigned char>(*p++));
            continue;
        }
        onCharacter(c);
        p = g_utf8_next_char(p);
    }
}

#endif // PLATFORM_UTF8_H
