#include "launcher/env_expansion.h"

#include "platform/environment.h"

// The expansion of environment variables in configuration values, written for this program
// because wxExpandEnvVars reads them differently on Unix: it knows no %NAME%, and a reference
// without its closing bracket makes it log a warning whose formatting raises a toolkit
// assertion.

namespace
{

// ASCII letters, digits and underscores; a byte above 127 is never one.
bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_';
}

} // anonymous namespace

EnvironmentLookup ProcessEnvironment()
{
    return [](const std::string& name) -> const char*
           { return GetStartupVariable(name.c_str()); };
}

std::string ExpandEnvironment(const std::string& value, const EnvironmentLookup& lookup)
{
    std::string result;
    result.reserve(value.size());

    const std::size_t size = value.size();
    std::size_t n = 0;
    while ( n < size )
    {
        const char c = value[n];

        // A backslash directly before "$" or "%" makes the sign literal and is
        // removed; any other backslash stays.
        if ( c == '\\' && n + 1 < size && (value[n + 1] == '$' || value[n + 1] == '%') )
        {
            result += value[n + 1];
            n += 2;
            continue;
        }
        if ( c != '$' && c != '%' )
        {
            result += c;
            ++n;
            continue;
        }

        // The opening is "%", "${", "$(" or a lone "$".
        const std::size_t opening = n;
        char closing = '\0';
        std::size_t nameStart = n + 1;
        if ( c == '%' )
            closing = '%';
        else if ( n + 1 < size && value[n + 1] == '{' )
        {
            closing = '}';
            nameStart = n + 2;
        }
        else if ( n + 1 < size && value[n + 1] == '(' )
        {
            closing = ')';
            nameStart = n + 2;
        }

        // The longest run of name characters; "$" at the end has an empty name.
        std::size_t nameEnd = nameStart;
        while ( nameEnd < size && IsNameCharacter(value[nameEnd]) )
            ++nameEnd;

        // The closing character is part of the reference only when it follows.
        std::size_t referenceEnd = nameEnd;
        if ( closing != '\0' && nameEnd < size && value[nameEnd] == closing )
            ++referenceEnd;

        const char* variable = 0;
        if ( nameEnd > nameStart && lookup )
            variable = lookup(value.substr(nameStart, nameEnd - nameStart));

        if ( variable )
            result += variable;   // inserted text is not expanded again
        else
            result.append(value, opening, referenceEnd - opening);   // not set: stays as written
        n = referenceEnd;
    }
    return result;
}
