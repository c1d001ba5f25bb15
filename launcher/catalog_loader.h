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

    // The catalog in the first regular file found for the domain, or NULL. Each domain is
    // searched once: the toolkit asks again for other forms of the language name, and an
    // invalid catalog must be reported only once. An invalid catalog is reported with a
    // warning and not used; entries whose translation takes other printf arguments than
    // their original are left out (see catalog_check.h).
    virtual wxMsgCatalog* LoadCatalog(const wxString& domain,
                                      const wxString& lang) wxOVERRIDE;

    // The locale's name when a regular catalog file for the domain can be read in one of the
    // places.
    virtual wxArrayString GetAvailableTranslations(const wxString& domain) const wxOVERRIDE;

private:
    // The first catalog file of a domain, read once: the toolkit asks whether one exists
    // before it asks for the catalog itself.
    struct CatalogFile
    {
        bool found = false;
        std::string path;
        std::string bytes;      // let go of once the catalog is made
    };
    CatalogFile& FindCatalogFile(const wxString& domain) const;

    wxString m_localeName;
    std::set<wxString> m_searchedDomains;
    mutable std::map<wxString, CatalogFile> m_files;
};

#endif // LAUNCHER_CATALOG_LOADER_H
