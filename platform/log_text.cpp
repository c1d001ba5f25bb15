#include "platform/log_text.h"

#include <algorithm>

namespace
{

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at pos, which moves past it; -1 when there is none. Large numbers stop
// growing: no text is that wide.
long ReadNumber(const wxString& text, size_t& pos)
{
    if ( pos == text.length() || !IsDigit(text[pos]) )
        return -1;
    long value = 0;
    for ( ; pos < text.length() && IsDigit(text[pos]); ++pos )
        value = std::min(value * 10 + (text[pos].GetValue() - '0'), 1L << 20);
    return value;
}

// The string conversion whose '%' is just before pos, filled with the argument; pos moves
// past it. False when the text there is no conversion of the first argument as a string.
bool FillConversion(const wxString& text, size_t& pos, const wxString& argument,
                    wxString& filled)
{
    // "N$" names the argument; digits without '$' are a width.
    size_t p = pos;
    const long number = ReadNumber(text, p);
    if ( p < text.length() && text[p] == '$' )
    {
        if ( number != 1 )
            return false;
        ++p;
    }
    else
    {
        p = pos;
    }

    bool left = false;
    for ( ; p < text.length() && wxString("-+ #0'I").Find(text[p]) != wxNOT_FOUND; ++p )
        left = left || text[p] == '-';
    const long width = ReadNumber(text, p);
    long precision = -1;
    if ( p < text.length() && text[p] == '.' )
    {
        ++p;
        precision = std::max(ReadNumber(text, p), 0L);
    }
    if ( p == text.length() || text[p] != 's' )
        return false;
    pos = p + 1;

    filled = precision >= 0 ? argument.Left(precision) : argument;
    if ( width > static_cast<long>(filled.length()) )
    {
        const wxString padding(' ', width - filled.length());
        filled = left ? filled + padding : padding + filled;
    }
    return true;
}

} // anonymous namespace

wxString FillIn(const wxString& translatedText, const wxString& argument)
{
    wxString text;
    size_t pos = 0;
    for ( ;; )
    {
        const size_t percent = translatedText.find('%', pos);
        text += translatedText.substr(pos, percent == wxString::npos ? wxString::npos
                                                                     : percent - pos);
        if ( percent == wxString::npos )
            return text;
        pos = percent + 1;

        wxString filled;
        if ( pos < translatedText.length() && translatedText[pos] == '%' )
        {
            text += '%';
            ++pos;
        }
        else if ( FillConversion(translatedText, pos, argument, filled) )
        {
            text += filled;
        }
        else
        {
            text += '%';
        }
    }
}
