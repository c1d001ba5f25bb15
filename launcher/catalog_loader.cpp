#include "launcher/catalog_loader.h"

#include <wx/log.h>

#include "launcher/catalog_check.h"
#include "launcher/catalog_search.h"
#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/file_read.h"
#include "platform/log_text.h"

namespace
{

// Reads the first catalog file for the domain and locale name into file and sets path to
// its name; false when there is none. Only a regular file that can be read counts: a
// place that holds a folder, a FIFO or a device holds no catalog, and the search goes on.
bool ReadCatalogFile(const wxString& domain, const wxString& localeName, std::string& path,
                     std::string& file)
{
    const std::vector<std::string> paths = CatalogSearchPaths(
        domain.ToStdString(), localeName.ToStdString(), GetStartupVariable("LC_PATH"));
    for ( size_t n = 0; n < paths.size(); ++n )
    {
        if ( ReadFileBytes(paths[n].c_str(), FileKinds::RegularOnly, false, file) == 0 )
        {
            path = paths[n];
            return true;
        }
    }
    return false;
}

} // anonymous namespace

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

    std::string path;
    std::string file;
    if ( !ReadCatalogFile(domain, m_localeName, path, file) )
        return NULL;

    // The toolkit reads a catalog file without checking its offsets and formats its own
    // texts with the translations: it gets only a catalog that was checked and rebuilt.
    std::string usable;
    if ( !CheckCatalog(file, usable) )
    {
        wxLogWarning("%s", FillIn(_("'%s' is not a valid message catalog."), DisplayText(path)));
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
    std::string path;
    std::string file;
    if ( ReadCatalogFile(domain, m_localeName, path, file) )
        languages.push_back(m_localeName);
    return languages;
}
