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
    wxString text;
    WalkUtf8(bytes,
             [&text](gunichar c) { text += wxUniChar(c); },
             [&text](unsigned char byte) { text += wxString::Format("\\x%02X", byte); });
    return text;
}
