#include "launcher/launcher_parameters.h"

namespace
{

// Fills value with the expanded value of key in group, when the group gives the key (also
// with an empty value); leaves value as it was otherwise.
void ReadKey(const IniDocument& document, const char* group, const char* key,
             const EnvironmentLookup& lookup, std::string& value)
{
    const std::string* found = document.Find(group, key);
    if ( found )
        value = ExpandEnvironment(*found, lookup);
}

} // anonymous namespace

LauncherParameters ReadLauncherParameters(const IniDocument& document,
                                          const EnvironmentLookup& lookup)
{
    static const char* const KEYS[] = { "jar", "jre", "download" };

    LauncherParameters parameters;
    std::string* const values[] = { &parameters.jar, &parameters.jre, &parameters.download };

    // The top level first, with the empty string where it lacks the key.
    for ( int n = 0; n < 3; ++n )
        ReadKey(document, "", KEYS[n], lookup, *values[n]);

    // The group win32 replaces each key it gives. A value that it does not replace
    // is not expanded a second time.
    for ( int n = 0; n < 3; ++n )
        ReadKey(document, "/win32", KEYS[n], lookup, *values[n]);

    return parameters;
}
