#include "platform/log_text.h"

#include <string>

#include "platform/format_arguments.h"

namespace
{

// The conversion laid out with the argument, when it is one that prints the first argument
// as a string: "%s", "%1$s", with flags, width and precision.
bool LayOut(const FormatConversion& conversion, const wxString& argument, wxString& laidOut)
{
    if ( conversion.uses.size() != 1 || conversion.uses[0].kind != "s" ||
         conversion.uses[0].number > 1 )
        return false;
    laidOut = conversion.precision >= 0 ? argument.Left(conversion.precision) : argument;
    if ( conversion.width > static_cast<long>(laidOut.length()) )
    {
        const wxString padding(' ', conversion.width - laidOut.length());
        laidOut = conversion.leftJustified ? laidOut + padding : padding + laidOut;
    }
    return true;
}

} // anonymous namespace

wxString FillIn(const wxString& translatedText, const wxString& argument)
{
    // The conversions are read as the catalog check reads them, in the same UTF-8 text, so
    // that every placeholder that the check lets through is filled.
    const std::string text = translatedText.utf8_string();
    wxString filled;
    std::size_t copied = 0;
    for ( std::size_t percent = text.find('%'); percent != std::string::npos;
          percent = text.find('%', percent + 1) )
    {
        std::size_t end = percent + 1;
        FormatConversion conversion;
        wxString piece;
        if ( end < text.size() && text[end] == '%' )
        {
            piece = "%";
            ++end;
        }
        else if ( !ReadFormatConversion(text, end, conversion) ||
                  !LayOut(conversion, argument, piece) )
        {
            continue;
        }
        filled += wxString::FromUTF8(text.substr(copied, percent - copied)) + piece;
        copied = end;
        percent = end - 1;
    }
    return filled + wxString::FromUTF8(text.substr(copied));
}
