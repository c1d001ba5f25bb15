#ifndef TESTS_DATA_CATALOG_LOADER_H
#define TESTS_DATA_CATALOG_LOADER_H

#include <string>

#include <wx/arrstr.h>
#include <wx/translation.h>

// Hands the toolkit the bytes of a catalog, as the launcher's catalog loader hands it the
// checked and rebuilt catalog, for the language "de".
class DataCatalogLoader : public wxTranslationsLoader
{
public:
    explicit DataCatalogLoader(const std::string& data) : m_data(data) { }

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        return wxMsgCatalog::CreateFromData(
            wxScopedCharBuffer::CreateNonOwned(m_data.data(), m_data.size()), domain);
    }

    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        return wxArrayString(1, "de");
    }

private:
    std::string m_data;
};

#endif // TESTS_DATA_CATALOG_LOADER_H
