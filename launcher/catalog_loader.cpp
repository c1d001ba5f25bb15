#include "launcher/catalog_loader.h"

#include <wx/log.h>

#include "launcher/catalog_check.h"
#include "launcher/catalog_search.h"
#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/file_read.h"
#include "platform/log_text.h"

CatalogLoader::CatalogLoader(const wxString& localeName)
    : m_localeName(localeName)
{
}

wxMsgCatalog* CatalogLoader::LoadCatalog(const wxString& domain, const wxString& lang)
{
    // The toolkit asks for "de_DE.UTF-8", then "de_DE", then "de"; the first of these gets
    // the whole search of the locale's own name, which already includes the base language.
    if ( !lang.StartsWith(m_localeName.BeforeFirst('_')) )
        return NULL;
    if ( !m_searchedDomains.insert(domain).second )
        return NULL;

    CatalogFile& found = FindCatalogFile(domain);
    if ( !found.found )
        return NULL;

    // The toolkit reads a catalog file without checking its offsets and formats its own
    // texts with the translations: it gets only a catalog that was checked and rebuilt.
    std::string usable;
    const bool valid = CheckCatalog(found.bytes, usable);
    std::string().swap(found.bytes);
    if ( !valid )
    {
        wxLogWarning("%s", FillIn(_("'%s' is not a valid message catalog."),
                                  DisplayText(found.path)));
        return NULL;
    }
    if ( usable.empty() )
        return NULL;
    return wxMsgCatalog::CreateFromData(
        wxScopedCharBuffer::CreateNonOwned(usable.data(), usable.size()), domain);
}

wxArrayString CatalogLoader::GetAvailableTranslations(const wxString& domain) const
{
    wxArrayString languages;
    if ( FindCatalogFile(domain).found )
        languages.push_back(m_localeName);
    return languages;
}

CatalogLoader::CatalogFile& CatalogLoader::FindCatalogFile(const wxString& domain) const
{
    const auto known = m_files.find(domain);
    if ( known != m_files.end() )
        return known->second;

    // Only a regular file that can be read counts: a place that holds a folder, a FIFO or a
    // device holds no catalog, and the search goes on.
    CatalogFile& file = m_files[domain];
    const std::vector<std::string> paths = CatalogSearchPaths(
        domain.ToStdString(), m_localeName.ToStdString(), GetStartupVariable("LC_PATH"));
    for ( const std::string& path : paths )
    {
        if ( ReadFileBytes(path.c_str(), FileKinds::RegularOnly, false, file.bytes) == 0 )
        {
            file.found = true;
            file.path = path;
            break;
        }
    }
    return file;
}
