#include "launcher/catalog_loader.h"

#include "launcher/catalog_search.h"
#include "platform/environment.h"
#include "platform/file_test.h"

namespace
{

// The first existing catalog file for the domain and locale name, or an empty string.
std::string FindCatalogFile(const wxString& domain, const wxString& localeName)
{
    const std::vector<std::string> paths = CatalogSearchPaths(
        domain.ToStdString(), localeName.ToStdString(), GetStartupVariable("LC_PATH"));
    for ( size_t n = 0; n < paths.size(); ++n )
    {
        if ( IsExistingFile(paths[n]) )
            return paths[n];
    }
    return std::string();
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

    const std::string path = FindCatalogFile(domain, m_localeName);
    if ( path.empty() )
        return NULL;
    return wxMsgCatalog::CreateFromFile(wxString(path), domain);
}

wxArrayString CatalogLoader::GetAvailableTranslations(const wxString& domain) const
{
    wxArrayString languages;
    if ( !FindCatalogFile(domain, m_localeName).empty() )
        languages.push_back(m_localeName);
    return languages;
}
