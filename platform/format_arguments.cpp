#include "platform/format_arguments.h"

#include <algorithm>

namespace
{

// The highest argument number read; the toolkit's formatting handles no more arguments.
const unsigned MAX_ARGUMENT = 64;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsFlag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'' || c == 'I';
}

// The decimal number at pos, which moves past it; 0 when there is none. Large numbers stop
// growing at MAX_NUMBER: no argument number, width or precision is that large.
const unsigned MAX_NUMBER = 1 << 20;

unsigned ReadNumber(std::string_view text, std::size_t& pos)
{
    unsigned value = 0;
    for ( ; pos < text.size() && IsDigit(text[pos]); ++pos )
        value = std::min(value * 10 + static_cast<unsigned>(text[pos] - '0'), MAX_NUMBER);
    return value;
}

// An argument number written as "N$" at pos, which then moves past it; -1 when there is
// none (pos unchanged), 0 for a number that is out of range.
int ReadArgumentNumber(std::string_view text, std::size_t& pos)
{
    std::size_t end = pos;
    const unsigned number = ReadNumber(text, end);
    if ( end == pos || end == text.size() || text[end] != '$' )
        return -1;
    pos = end + 1;
    return number > MAX_ARGUMENT ? 0 : static_cast<int>(number);
}

// The length modifier at pos, which moves past it, in one spelling for each size: "ll" also
// for "L" and "q", "z" also for "Z".
std::string ReadLength(std::string_view text, std::size_t& pos)
{
    if ( pos == text.size() )
        return std::string();
    const char c = text[pos];
    const bool doubled = pos + 1 < text.size() && text[pos + 1] == c;
    switch ( c )
    {
        case 'h':
        case 'l':
            pos += doubled ? 2 : 1;
            return std::string(doubled ? 2 : 1, c);
        case 'L':
        case 'q':
            ++pos;
            return "ll";
        case 'z':
        case 'Z':
            ++pos;
            return "z";
        case 'j':
        case 't':
            ++pos;
            return std::string(1, c);
    }
    return std::string();
}

// The kind of value that a conversion character reads: 'i' integer, 'f' floating point,
// 'c' character, 's' string, 'p' pointer, 'n' pointer to a count; 'm' (the error text)
// reads none; 0 for a character that is no conversion.
char ConversionKind(char c)
{
    switch ( c )
    {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
            return 'i';
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            return 'f';
        case 'c': case 'C':
            return 'c';
        case 's': case 'S':
            return 's';
        case 'p':
            return 'p';
        case 'n':
            return 'n';
        case 'm':
            return 'm';
    }
    return 0;
}

} // anonymous namespace

bool ReadFormatConversion(std::string_view text, std::size_t& pos, FormatConversion& conversion)
{
    conversion = FormatConversion();
    std::size_t p = pos;
    const int number = ReadArgumentNumber(text, p);
    if ( number == 0 )
        return false;
    for ( ; p < text.size() && IsFlag(text[p]); ++p )
        conversion.leftJustified = conversion.leftJustified || text[p] == '-';

    // Width, then precision: digits, or '*' that reads an int (from "*N$", argument N).
    for ( long* size : { &conversion.width, &conversion.precision } )
    {
        if ( size == &conversion.precision )
        {
            if ( p == text.size() || text[p] != '.' )
                break;
            ++p;
        }
        if ( p < text.size() && text[p] == '*' )
        {
            ++p;
            const int starNumber = ReadArgumentNumber(text, p);
            if ( starNumber == 0 )
                return false;
            conversion.uses.push_back(FormatConversion::Use{ starNumber, "i", true });
        }
        else
        {
            const std::size_t digits = p;
            const long value = static_cast<long>(ReadNumber(text, p));
            if ( p > digits || size == &conversion.precision )
                *size = value;
        }
    }

    std::string length = ReadLength(text, p);
    if ( p == text.size() )
        return false;
    const char c = text[p];
    const char kind = ConversionKind(c);
    if ( !kind )
        return false;
    ++p;
    if ( c == 'C' || c == 'S' )
        length = "l";
    // printf reads a double for %f and %lf alike; only "L" (long double) changes it.
    if ( kind == 'f' && length == "l" )
        length.clear();
    conversion.uses.push_back(
        FormatConversion::Use{ number, kind == 'm' ? "m" : length + kind, false });
    pos = p;
    return true;
}

FormatArguments ReadFormatArguments(std::string_view text)
{
    FormatArguments arguments;
    bool numbered = false;
    bool unnumbered = false;
    bool star = false;

    std::size_t pos = 0;
    while ( (pos = text.find('%', pos)) != std::string_view::npos )
    {
        ++pos;
        if ( pos < text.size() && text[pos] == '%' )
        {
            ++pos;
            continue;
        }

        FormatConversion conversion;
        if ( !ReadFormatConversion(text, pos, conversion) )
        {
            // Read on from the character after the '%', as the toolkit does.
            arguments.malformed = true;
            continue;
        }
        for ( const FormatConversion::Use& use : conversion.uses )
        {
            const std::string& kind = use.kind;
            if ( kind == "m" )
            {
                arguments.errorText = true;
                continue;
            }
            star = star || use.star;
            if ( use.number < 0 )
            {
                unnumbered = true;
                arguments.kinds.push_back(kind);
                continue;
            }
            numbered = true;
            const std::size_t index = static_cast<std::size_t>(use.number - 1);
            if ( arguments.kinds.size() <= index )
                arguments.kinds.resize(index + 1);
            if ( !arguments.kinds[index].empty() && arguments.kinds[index] != kind )
                arguments.malformed = true;
            else
                arguments.kinds[index] = kind;
        }
    }

    // The toolkit's check of argument types supports no '*' among numbered conversions.
    if ( numbered && (unnumbered || star) )
        arguments.malformed = true;
    return arguments;
}

bool TakesLeadingArguments(const FormatArguments& part, const FormatArguments& whole)
{
    if ( part == whole )
        return true;
    if ( part.malformed || whole.malformed || part.errorText != whole.errorText ||
         part.kinds.size() > whole.kinds.size() )
        return false;
    return std::equal(part.kinds.begin(), part.kinds.end(), whole.kinds.begin());
}
