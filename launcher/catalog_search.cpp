/*
 * Builds the candidate catalog paths only as strings: nothing here touches the file system, so the
 * caller decides which of them holds a file.
 */
#include "launcher/catalog_search.h"

std::vector<std::string> CatalogSearchPaths(const std::string& domain,
                                            const std::string& localeName,
                                            const char* lcPath)
{
    const std::string fileName = domain + ".mo";
    // "de_DE.UTF-8" gives "de_DE"; a name without "." stays whole, since find returns npos and
    // substr then takes everything.
    const std::string shortName = localeName.substr(0, localeName.find('.'));

    std::vector<std::string> names(1, shortName);
    const std::string::size_type underscore = shortName.find('_');
    if ( underscore != std::string::npos )
        names.push_back(shortName.substr(0, underscore));

    std::vector<std::string> bases;
    if ( lcPath )
        bases.push_back(lcPath);
    bases.push_back(".");

    std::vector<std::string> paths;
    // Names form the outer loop: with LC_PATH set and "de_DE", the six de_DE paths come before the
    // six de paths, 12 in all.
    for ( size_t n = 0; n < names.size(); ++n )
    {
        for ( size_t b = 0; b < bases.size(); ++b )
        {
            const std::string folder = bases[b] + "/";
            paths.push_back(folder + names[n] + "/LC_MESSAGES/" + fileName);
            paths.push_back(folder + names[n] + "/" + fileName);
            // This path does not depend on the name, so it appears once for each name.
            paths.push_back(folder + fileName);
        }
    }
    return paths;
}
