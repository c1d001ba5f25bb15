// libFuzzer target over the check of message catalog files: any bytes as a catalog file.
// What the check keeps is handed to the toolkit's own catalog loader, as the launcher hands
// it, and every text in it is looked up: singular, plural for several counts, with its
// context. Besides crashes, out-of-bounds reads, undefined behaviour and timeouts, it checks
// properties that hold for every input; when one fails, it names the property and aborts.
//
// Which printf arguments a translation takes is told by the C library's own reading of
// formats (parse_printf_format), not by the launcher's.

#include "launcher/catalog_check.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <printf.h>

#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include "tests/data_catalog_loader.h"

namespace
{

void Require(bool condition, const char* property)
{
    if ( !condition )
    {
        std::fprintf(stderr, "catalog_fuzzer: property failed: %s\n", property);
        std::abort();
    }
}

std::uint32_t Word(const std::string& data, std::size_t offset)
{
    std::uint32_t word;
    std::memcpy(&word, data.data() + offset, sizeof word);
    return word;
}

// Property: every count, table and string of the data handed on lies inside it, each string
// followed by its NUL, as the toolkit reads them.
void CheckInside(const std::string& usable)
{
    Require(usable.size() > 28, "the data handed on is longer than its header");
    Require(Word(usable, 0) == 0x950412de, "the data handed on is in this machine's order");
    const std::uint64_t count = Word(usable, 8);
    Require(count > 1, "data is handed on only with an entry besides the header");
    for ( const std::size_t field : { 12, 16 } )
    {
        const std::uint64_t table = Word(usable, field);
        Require(table + 8 * count <= usable.size(), "each table lies inside the data");
        for ( std::uint64_t n = 0; n < count; ++n )
        {
            const std::uint64_t length = Word(usable, table + 8 * n);
            const std::uint64_t offset = Word(usable, table + 8 * n + 4);
            Require(offset + length < usable.size() && usable[offset + length] == '\0',
                    "each string and its NUL lie inside the data");
        }
    }
}

// The string of entry n in the table whose offset is at field, with its inner NULs.
std::string TableString(const std::string& usable, std::size_t field, std::uint64_t n)
{
    const std::uint64_t entry = Word(usable, field) + 8 * n;
    return std::string(usable, Word(usable, entry + 4), Word(usable, entry));
}

// The kinds of argument that printf reads for the format.
std::vector<int> ArgumentTypes(const wxString& format)
{
    const std::string text = format.utf8_string();
    std::vector<int> types(64);
    const std::size_t count = parse_printf_format(text.c_str(), types.size(), types.data());
    types.resize(std::min(count, types.size()));
    return types;
}

bool StartsWith(const std::vector<int>& whole, const std::vector<int>& part)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The toolkit's conversion for the catalog, from its header, as the toolkit picks it.
std::unique_ptr<wxMBConv> HeaderConversion(const std::string& header)
{
    const char field[] = "Content-Type: text/plain; charset=";
    const std::string text = header.c_str();
    const std::size_t start = text.find(field);
    const std::size_t end = start == std::string::npos ? start
                                                       : text.find('\n', start + sizeof field - 1);
    if ( end == std::string::npos )
        return std::unique_ptr<wxMBConv>(new wxMBConvStrictUTF8);
    const std::string name = text.substr(start + sizeof field - 1, end - start - (sizeof field - 1));
    if ( name.empty() || name == "CHARSET" )
        return std::unique_ptr<wxMBConv>(new wxMBConvStrictUTF8);
    return std::unique_ptr<wxMBConv>(new wxCSConv(name));
}

// Property: every lookup in the toolkit's catalog made of the data works, and gives a
// translation that printf can fill with the arguments of the text looked up: those of its
// singular or plural original, or a leading part of them.
void CheckLookups(const std::string& usable)
{
    wxTranslations translations;
    translations.SetLanguage("de");
    translations.SetLoader(new DataCatalogLoader(usable));
    Require(translations.AddCatalog("fuzz"), "the toolkit takes the data handed on as a catalog");

    const std::unique_ptr<wxMBConv> conversion = HeaderConversion(TableString(usable, 16, 0));
    const std::uint64_t count = Word(usable, 8);

    // The arguments that the texts looked up by each key take. The toolkit keys form N of a
    // text by the text followed by the character N, which may be another text's key.
    // Each text is looked up in its context, the part of the key before '\x04'.
    struct Lookup
    {
        wxString key;
        wxString context;
        wxString text;
    };
    std::map<wxString, std::vector<std::vector<int>>> allowed;
    std::vector<Lookup> lookups;
    for ( std::uint64_t n = 1; n < count; ++n )
    {
        const std::string original = TableString(usable, 12, n);
        const wxString key(original.c_str(), *conversion);
        const int separator = key.Find('\x04');
        const wxString text = separator == wxNOT_FOUND ? key : key.Mid(separator + 1);
        // A key whose context is empty is looked up by another key.
        if ( separator != 0 )
            lookups.push_back(
                Lookup{ key, separator == wxNOT_FOUND ? wxString() : key.Left(separator), text });
        std::vector<std::vector<int>> types(1, ArgumentTypes(text));
        const std::size_t singular = std::strlen(original.c_str());
        if ( singular < original.size() )
            types.push_back(ArgumentTypes(wxString(original.c_str() + singular + 1, *conversion)));
        for ( const wxString& looked : { key, key.empty() ? key : key.Left(key.length() - 1) } )
            allowed[looked].insert(allowed[looked].end(), types.begin(), types.end());
    }

    for ( const Lookup& lookup : lookups )
    {
        for ( const unsigned n : { UINT_MAX, 0u, 1u, 2u, 3u, 5u, 11u, 21u, 101u, 1000000u } )
        {
            const wxString* translation =
                translations.GetTranslatedString(lookup.text, n, "fuzz", lookup.context);
            if ( !translation )
                continue;
            const std::vector<int> types = ArgumentTypes(*translation);
            bool fits = false;
            for ( const std::vector<int>& originalTypes : allowed[lookup.key] )
                fits = fits || StartsWith(originalTypes, types);
            Require(fits, "each translation takes its original's arguments, or leading ones");
        }
    }
}

} // anonymous namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The launcher runs on GTK, where the toolkit reads a catalog without character set as
    // UTF-8.
    wxConvCurrent = &wxConvUTF8;
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::string usable = "left over";
    if ( !CheckCatalog(file, usable) )
    {
        Require(usable.empty(), "nothing is handed on from an invalid catalog");
        return 0;
    }
    if ( usable.empty() )
        return 0;

    CheckInside(usable);
    Require(std::string(TableString(usable, 12, 0).c_str()).empty(), "a header entry comes first");
    CheckLookups(usable);

    // Property: what is handed on passes the check again, unchanged.
    std::string again;
    Require(CheckCatalog(usable, again), "the data handed on is valid");
    Require(again == usable, "checking the data handed on leaves it unchanged");
    return 0;
}
