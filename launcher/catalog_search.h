#ifndef LAUNCHER_CATALOG_SEARCH_H
#define LAUNCHER_CATALOG_SEARCH_H

#include <string>
#include <vector>

// The files tried, in order, for the message catalog of a domain ("launcher" looks for
// launcher.mo) and a locale short name such as "de_DE" (anything from a "." on, as in
// "de_DE.UTF-8", is not part of the short name). Base folders: lcPath (the whole value of
// LC_PATH) when it is not null, then the working directory ("."). In each base folder:
// <name>/LC_MESSAGES, <name>, then the folder itself; then the same for the part of the
// name before "_", when it has one.
std::vector<std::string> CatalogSearchPaths(const std::string& domain,
                                            const std::string& localeName,
                                            const char* lcPath);

#endif // LAUNCHER_CATALOG_SEARCH_H
