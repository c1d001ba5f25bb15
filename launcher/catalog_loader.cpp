#include "launcher/catalog_loader.h"

#include <wx/log.h>

#include "launcher/catalog_check.h"
#include "launcher/catalog_search.h"
#include "platform/allocation_failure.h"
#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/file_read.h"
#include "platform/log_text.h"

namespace
{

// Makes the toolkit's catalog of the file: nullptr where it has nothing to use. False when
// the file is not a valid catalog: one larger than MAX_CATALOG_FILE_SIZE (not read at all),
// one that can't be read, or one that can't be held in memory with what is made of it.
bool MakeCatalog(const std::string& path, const wxString& domain, wxMsgCatalog*& catalog)
{
    catalog = nullptr;
    bool valid = false;
    const bool held = RunUnlessOutOfMemory([&]()
    {
        std::string bytes;
        if ( ReadFileBytes(path.c_str(), FileKinds::RegularOnly, false, bytes,
                           MAX_CATALOG_FILE_SIZE) != 0 )
            return;

        // The toolkit reads a catalog without checking its offsets and formats its own texts
        // with the translations: it gets only a catalog that was checked and rebuilt.
        std::string usable;
        valid = CheckCatalog(bytes, usable);
        std::string().swap(bytes);
        if ( valid && !usable.empty() )
            catalog = wxMsgCatalog::CreateFromData(
                wxScopedCharBuffer::CreateNonOwned(usable.data(), usable.size()), domain);
    });
    return held && valid;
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
        return nullptr;
    if ( !m_loadedDomains.insert(domain).second )
        return nullptr;

    const std::string& path = FindCatalogFile(domain);
    if ( path.empty() )
        return nullptr;

    wxMsgCatalog* catalog;
    if ( !MakeCatalog(path, domain, catalog) )
        wxLogWarning("%s", FillIn(_("'%s' is not a valid message catalog."), DisplayText(path)));
    return catalog;
}

wxArrayString CatalogLoader::GetAvailableTranslations(const wxString& domain) const
{
    wxArrayString languages;
    if ( !FindCatalogFile(domain).empty() )
        languages.push_back(m_localeName);
    return languages;
}

const std::string& CatalogLoader::FindCatalogFile(const wxString& domain) const
{
    const auto known = m_foundFiles.find(domain);
    if ( known != m_foundFiles.end() )
        return known->second;

    // Only a regular file that can be read counts: a place that holds a folder, a FIFO or a
    // device holds no catalog, and the search goes on.
    std::string& found = m_foundFiles[domain];
    const std::vector<std::string> paths = CatalogSearchPaths(
        domain.ToStdString(), m_localeName.ToStdString(), GetStartupVariable("LC_PATH"));
    for ( const std::string& path : paths )
    {
        if ( IsReadableRegularFile(path.c_str()) )
        {
            found = path;
            break;
        }
    }
    return found;
}
