#ifndef LAUNCHER_CATALOG_LOADER_H
#define LAUNCHER_CATALOG_LOADER_H

#include <map>
#include <set>
#include <string>

#include <wx/arrstr.h>
#include <wx/translation.h>

// Finds message catalogs in the launcher's own order of places (see catalog_search.h),
// in place of the toolkit's list of system folders.
class CatalogLoader : public wxTranslationsLoader
{
public:
    // localeName: the short name of the locale in use, such as "de_DE".
    explicit CatalogLoader(const wxString& localeName);

    // The catalog in the first regular file found for the domain, or nullptr. Each domain is
    // loaded once: the toolkit asks again for other forms of the language name, and an
    // invalid catalog must be reported only once. A file that is not a valid catalog (see
    // catalog_check.h), larger than MAX_CATALOG_FILE_SIZE or too large for memory, is
    // reported with a warning and not used; entries that the check leaves out stay
    // untranslated.
    virtual wxMsgCatalog* LoadCatalog(const wxString& domain,
                                      const wxString& lang) wxOVERRIDE;

    // The locale's name when one of the places holds a regular file for the domain that can
    // be read.
    virtual wxArrayString GetAvailableTranslations(const wxString& domain) const wxOVERRIDE;

private:
    // The path of the domain's catalog file, or an empty text where no place holds one.
    // Searched once, since the toolkit asks whether a catalog exists before it loads it.
    const std::string& FindCatalogFile(const wxString& domain) const;

    wxString m_localeName;
    std::set<wxString> m_loadedDomains;
    mutable std::map<wxString, std::string> m_foundFiles;
};

#endif // LAUNCHER_CATALOG_LOADER_H
