#include "platform/bytes.h"

#include <algorithm>
#include <cstddef>

#include "platform/utf8.h"

namespace
{

const std::size_t PIECE = 4096;

} // anonymous namespace

wxString FromBytes(const std::string& bytes)
{
    wxString text;
    text.reserve(bytes.size());
    wchar_t piece[PIECE];
    for ( std::size_t start = 0; start < bytes.size(); start += PIECE )
    {
        const std::size_t count = std::min(PIECE, bytes.size() - start);
        for ( std::size_t n = 0; n < count; ++n )
            piece[n] = static_cast<unsigned char>(bytes[start + n]);
        text.append(piece, count);
    }
    return text;
}

std::string ToBytes(const wxString& text)
{
    // Every character of such a text is below 256; one that is not can't come from bytes
    // and is kept to its low byte.
    std::string bytes;
    bytes.reserve(text.length());
    for ( wxString::const_iterator it = text.begin(); it != text.end(); ++it )
        bytes += static_cast<char>(static_cast<wxUniChar>(*it).GetValue() & 0xFF);
    return bytes;
}

wxString DisplayText(const std::string& bytes)
{
    std::string shown = bytes.substr(0, DISPLAY_TEXT_LIMIT);
    if ( bytes.size() > DISPLAY_TEXT_LIMIT )
    {
        // Back to the start of the character that the cut falls in, if it falls in one.
        std::size_t end = DISPLAY_TEXT_LIMIT;
        while ( end > DISPLAY_TEXT_LIMIT - 4 && (bytes[end] & 0xC0) == 0x80 )
            --end;
        if ( (bytes[end] & 0xC0) == 0x80 )
            end = DISPLAY_TEXT_LIMIT;   // no character starts near the cut: bytes, not text
        shown.resize(end);
    }

    wxString text;
    WalkUtf8(shown,
             [&text](gunichar c) { text += wxUniChar(c); },
             [&text](unsigned char byte) { text += wxString::Format("\\x%02X", byte); });
    if ( bytes.size() > DISPLAY_TEXT_LIMIT )
        text += "...";
    return text;
}
