#include "launcher/catalog_check.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "launcher/format_arguments.h"

namespace
{

const std::uint32_t MAGIC = 0x950412de;
const std::uint64_t HEADER_SIZE = 28;
const std::size_t MAX_PLURAL_FORMS = 1000;
const char CHARSET_FIELD[] = "Content-Type: text/plain; charset=";
const char PLURAL_FORMS_FIELD[] = "Plural-Forms:";

// One entry: the original and its translation as the table gives them, without the
// terminating NUL. A plural entry holds "singular\0plural" and the forms "form0\0form1...".
struct Entry
{
    std::string_view original;
    std::string_view translation;
};

// The text from that place up to its first NUL: what the toolkit reads as a C string.
std::string_view UpToNul(std::string_view text, std::size_t from = 0)
{
    const std::size_t nul = text.find('\0', from);
    return text.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from);
}

class CatalogBytes
{
public:
    explicit CatalogBytes(const std::string& file) : m_file(file), m_bigEndian(false) { }

    // Tells the byte order from the magic number; false for a file too short or without it.
    bool ReadMagic()
    {
        if ( m_file.size() < HEADER_SIZE )
            return false;
        if ( Word(0) == MAGIC )
            return true;
        m_bigEndian = true;
        return Word(0) == MAGIC;
    }

    std::uint32_t Word(std::uint64_t offset) const
    {
        std::uint32_t value = 0;
        for ( int n = 0; n < 4; ++n )
        {
            const unsigned char byte =
                static_cast<unsigned char>(m_file[static_cast<std::size_t>(offset) + n]);
            const int shift = m_bigEndian ? 8 * (3 - n) : 8 * n;
            value |= static_cast<std::uint32_t>(byte) << shift;
        }
        return value;
    }

    // A table of count entries of 8 bytes at offset lies inside the file.
    bool HoldsTable(std::uint64_t offset, std::uint64_t count) const
    {
        return offset + 8 * count <= m_file.size();
    }

    // The string of the table's entry index, when it and its NUL lie inside the file; adds
    // the bytes it takes to used.
    bool ReadString(std::uint64_t table, std::uint64_t index, std::string_view& text,
                    std::uint64_t& used) const
    {
        const std::uint64_t length = Word(table + 8 * index);
        const std::uint64_t offset = Word(table + 8 * index + 4);
        if ( offset + length >= m_file.size() || m_file[offset + length] != '\0' )
            return false;
        used += length + 1;
        if ( used > m_file.size() )
            return false;
        text = std::string_view(m_file).substr(static_cast<std::size_t>(offset),
                                               static_cast<std::size_t>(length));
        return true;
    }

private:
    const std::string& m_file;
    bool m_bigEndian;
};

// A character set in which every byte below 0x80 stands for the ASCII character and no
// other sequence of bytes makes one, so that a '%' is seen in the bytes where the toolkit,
// having converted them, sees it. Names are those of GNU gettext's portable encodings.
bool KeepsAscii(std::string_view name)
{
    std::string key;
    for ( const char c : name )
    {
        if ( c != '-' && c != '_' )
            key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    static const char* const NAMES[] =
    {
        "ASCII", "USASCII", "UTF8", "KOI8R", "KOI8U", "KOI8T", "CP850", "CP866", "CP874",
        "CP932", "CP949", "CP950", "GB2312", "EUCJP", "EUCKR", "EUCTW", "BIG5", "BIG5HKSCS",
        "GBK", "GB18030", "SHIFTJIS", "JOHAB", "TIS620", "VISCII", "GEORGIANPS",
        "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257", "CP1258",
        "WINDOWS1250", "WINDOWS1251", "WINDOWS1252", "WINDOWS1253", "WINDOWS1254",
        "WINDOWS1255", "WINDOWS1256", "WINDOWS1257", "WINDOWS1258"
    };
    for ( const char* known : NAMES )
    {
        if ( key == known )
            return true;
    }

    // ISO-8859-1 to ISO-8859-16.
    const std::string iso = "ISO8859";
    if ( key.compare(0, iso.size(), iso) != 0 || key.size() == iso.size() ||
         key.size() > iso.size() + 2 || key[iso.size()] == '0' )
        return false;
    int part = 0;
    for ( std::size_t n = iso.size(); n < key.size(); ++n )
    {
        if ( key[n] < '0' || key[n] > '9' )
            return false;
        part = part * 10 + (key[n] - '0');
    }
    return part <= 16;
}

// The header's fields as the toolkit reads them: the character set its translations are
// converted from, and the Plural-Forms formula, whose parser recurses into each nesting.
bool HeaderIsUsable(const Entry& header)
{
    const std::string_view text = UpToNul(header.translation);

    std::size_t field = text.find(CHARSET_FIELD);
    if ( field != std::string_view::npos )
    {
        const std::size_t start = field + std::strlen(CHARSET_FIELD);
        const std::size_t end = text.find('\n', start);
        if ( end != std::string_view::npos )
        {
            // The toolkit takes "CHARSET", as msginit leaves it, for no character set.
            const std::string_view name = text.substr(start, end - start);
            if ( name != "CHARSET" && !KeepsAscii(name) )
                return false;
        }
    }

    field = text.find(PLURAL_FORMS_FIELD);
    if ( field != std::string_view::npos )
    {
        const std::size_t start = field + std::strlen(PLURAL_FORMS_FIELD);
        const std::size_t end = text.find('\n', start);
        if ( end != std::string_view::npos && end - start > MAX_PLURAL_FORMS )
            return false;
    }
    return true;
}

// The header entry: its original is empty (as a C string), which no text looked up is.
bool IsHeader(const Entry& entry)
{
    return entry.original.empty() || entry.original[0] == '\0';
}

// Whether each non-empty translated form takes the arguments of the singular or the plural
// original.
bool TakesTheSameArguments(const Entry& entry)
{
    const std::string_view singular = UpToNul(entry.original);
    const FormatArguments singularArguments = ReadFormatArguments(singular);
    FormatArguments pluralArguments = singularArguments;
    if ( singular.size() < entry.original.size() )
        pluralArguments = ReadFormatArguments(UpToNul(entry.original, singular.size() + 1));

    for ( std::size_t offset = 0; offset < entry.translation.size(); )
    {
        const std::string_view form = UpToNul(entry.translation, offset);
        offset += form.size() + 1;
        if ( form.empty() )
            continue;
        const FormatArguments arguments = ReadFormatArguments(form);
        if ( arguments != singularArguments && arguments != pluralArguments )
            return false;
    }
    return true;
}

void AppendWord(std::string& data, std::uint64_t value)
{
    const std::uint32_t word = static_cast<std::uint32_t>(value);
    char bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    data.append(bytes, sizeof bytes);
}

// The catalog file made of the entries, in this machine's byte order; false when it would
// not fit the 32-bit offsets.
bool Build(const std::vector<const Entry*>& entries, std::string& data)
{
    const std::uint64_t count = entries.size();
    const std::uint64_t strings = HEADER_SIZE + 16 * count;
    std::uint64_t size = strings;
    for ( const Entry* entry : entries )
        size += entry->original.size() + entry->translation.size() + 2;
    if ( size > UINT32_MAX )
        return false;

    data.clear();
    data.reserve(static_cast<std::size_t>(size));
    for ( const std::uint64_t word : { std::uint64_t(MAGIC), std::uint64_t(0), count,
                                       HEADER_SIZE, HEADER_SIZE + 8 * count,
                                       std::uint64_t(0), std::uint64_t(0) } )
        AppendWord(data, word);

    std::uint64_t offset = strings;
    for ( const bool original : { true, false } )
    {
        for ( const Entry* entry : entries )
        {
            const std::string_view text = original ? entry->original : entry->translation;
            AppendWord(data, text.size());
            AppendWord(data, offset);
            offset += text.size() + 1;
        }
    }
    for ( const bool original : { true, false } )
    {
        for ( const Entry* entry : entries )
        {
            data += original ? entry->original : entry->translation;
            data += '\0';
        }
    }
    return true;
}

} // anonymous namespace

bool CheckCatalog(const std::string& file, std::string& usable)
{
    usable.clear();

    CatalogBytes bytes(file);
    if ( !bytes.ReadMagic() )
        return false;
    const std::uint64_t count = bytes.Word(8);
    const std::uint64_t originals = bytes.Word(12);
    const std::uint64_t translations = bytes.Word(16);
    if ( !bytes.HoldsTable(originals, count) || !bytes.HoldsTable(translations, count) )
        return false;

    std::vector<Entry> entries(static_cast<std::size_t>(count));
    std::uint64_t used = 0;
    for ( std::size_t n = 0; n < entries.size(); ++n )
    {
        if ( !bytes.ReadString(originals, n, entries[n].original, used) ||
             !bytes.ReadString(translations, n, entries[n].translation, used) )
            return false;
    }

    // The toolkit reads the first entry as the header when its original is empty.
    const Entry* header = NULL;
    for ( const Entry& entry : entries )
    {
        if ( IsHeader(entry) )
        {
            header = &entry;
            break;
        }
    }
    if ( header && !HeaderIsUsable(*header) )
        return false;

    std::vector<const Entry*> kept;
    if ( header )
        kept.push_back(header);
    for ( const Entry& entry : entries )
    {
        if ( &entry != header && (IsHeader(entry) || TakesTheSameArguments(entry)) )
            kept.push_back(&entry);
    }

    if ( kept.empty() )
        return true;
    if ( !Build(kept, usable) )
    {
        usable.clear();
        return false;
    }
    return true;
}
