#ifndef PLATFORM_FORMAT_ARGUMENTS_H
#define PLATFORM_FORMAT_ARGUMENTS_H

#include <string>
#include <string_view>
#include <vector>

// What a printf-style format text takes from its arguments: for each argument number, in
// order, the kind of value that a conversion reads from it, such as "s" for %s, "li" for %ld
// or %lx, "f" for %f and %lf (an 'l' changes no floating conversion), "i" for a '*' width or
// precision. Two texts that give equal FormatArguments can be formatted with the same
// arguments.
struct FormatArguments
{
    // Kinds by argument number - 1; an empty kind is a number that no conversion uses.
    std::vector<std::string> kinds;

    // A '%' that does not start a conversion as printf reads it (an unknown conversion
    // character, a '%' at the end, "%-%"), numbered and unnumbered conversions together, a
    // '*' among numbered conversions, an argument number that is 0 or above 64, or one
    // number read as two kinds. The kinds then hold what could be read.
    bool malformed = false;

    // A "%m", which reads no argument but prints the text of errno.
    bool errorText = false;

    bool operator==(const FormatArguments& other) const
    {
        return malformed == other.malformed && errorText == other.errorText &&
               kinds == other.kinds;
    }
    bool operator!=(const FormatArguments& other) const { return !(*this == other); }
};

// One conversion of a printf format: what it takes from the arguments, and how it lays out
// what it prints.
struct FormatConversion
{
    // An argument taken: by the number written as "N$", or the next one for -1. A '*' width
    // or precision (star) takes an int, "i", before the conversion's own; a "%m" takes none
    // and is told by its kind "m".
    struct Use
    {
        int number;
        std::string kind;
        bool star;
    };
    std::vector<Use> uses;

    bool leftJustified = false;     // the '-' flag
    long width = -1;                // written in digits; -1 for none, or for '*'
    long precision = -1;            // written in digits, 0 for '.' alone; -1 for none, or '*'
};

// Reads the conversion whose '%' is just before pos into conversion; pos moves past it.
// False, pos unchanged, when printf would read no conversion there ("%%" is none either).
bool ReadFormatConversion(std::string_view text, std::size_t& pos, FormatConversion& conversion);

// The arguments that the text, used as a printf format, takes. "%%" takes none.
FormatArguments ReadFormatArguments(std::string_view text);

// Whether a text that takes part can be formatted with the arguments of a text that takes
// whole: part is whole, or it reads the leading arguments of whole, each as the same kind.
// printf leaves the arguments after those that a format reads alone, so a plural form such
// as "eine Datei" may leave out the number that "%d files" takes.
bool TakesLeadingArguments(const FormatArguments& part, const FormatArguments& whole);

#endif // PLATFORM_FORMAT_ARGUMENTS_H
