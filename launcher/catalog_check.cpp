#include "launcher/catalog_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <iconv.h>

#include "platform/format_arguments.h"

namespace
{

const std::uint32_t MAGIC = 0x950412de;
const std::uint64_t HEADER_SIZE = 28;
// Translated forms kept of an entry where the header gives no count: what gettext assumes.
const std::uint64_t DEFAULT_PLURAL_COUNT = 2;
const char CHARSET_FIELD[] = "Content-Type: text/plain; charset=";
const char PLURAL_FORMS_FIELD[] = "Plural-Forms:";
// The toolkit reads a catalog without character set with its default conversion, which is
// UTF-8 on GTK.
const char DEFAULT_CHARSET[] = "UTF-8";
// The context of an original ends in this character, followed by the text looked up.
const char CONTEXT_END = '\x04';

// The text from that place up to its first NUL: what the toolkit reads as a C string.
std::string_view UpToNul(std::string_view text, std::size_t from = 0)
{
    const std::size_t nul = text.find('\0', from);
    return text.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from);
}

// The NUL-separated forms of a translation, one after the other.
class Forms
{
public:
    explicit Forms(std::string_view translation) : m_text(translation), m_offset(0) { }

    bool Next(std::string_view& form)
    {
        if ( m_offset >= m_text.size() )
            return false;
        form = UpToNul(m_text, m_offset);
        m_offset += form.size() + 1;
        return true;
    }

    // The forms read so far, with the NULs between them, less empty ones at the end, which
    // the toolkit would pass over.
    std::string_view Read() const
    {
        std::string_view read = m_text.substr(0, std::min(m_offset, m_text.size() + 1) - 1);
        while ( !read.empty() && read.back() == '\0' )
            read.remove_suffix(1);
        return read;
    }

private:
    std::string_view m_text;
    std::size_t m_offset;
};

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

    // The string of the table's entry index, when it and its NUL lie inside the file.
    bool StringAt(std::uint64_t table, std::uint64_t index, std::string_view& text) const
    {
        const std::uint64_t length = Word(table + 8 * index);
        const std::uint64_t offset = Word(table + 8 * index + 4);
        if ( offset + length >= m_file.size() || m_file[offset + length] != '\0' )
            return false;
        text = std::string_view(m_file).substr(static_cast<std::size_t>(offset),
                                               static_cast<std::size_t>(length));
        return true;
    }

private:
    const std::string& m_file;
    bool m_bigEndian;
};

// The conversion from a catalog's character set to UTF-8, which the toolkit makes of each of
// its texts before it uses them (with the same converter, iconv).
class Converter
{
public:
    explicit Converter(const std::string& charset)
        : m_handle(iconv_open("UTF-8", charset.c_str()))
    {
    }

    ~Converter()
    {
        if ( IsOk() )
            iconv_close(m_handle);
    }

    bool IsOk() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // The text converted, or false when it is no valid text of the character set: the
    // toolkit then gets an empty text.
    bool Convert(std::string_view text, std::string& converted)
    {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        converted.assign(text.size() + 16, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        std::size_t done = 0;
        for ( ;; )
        {
            char* out = &converted[done];
            std::size_t outLeft = converted.size() - done;
            const std::size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            done = converted.size() - outLeft;
            if ( result != static_cast<std::size_t>(-1) )
                break;
            if ( errno != E2BIG )
                return false;
            converted.resize(2 * converted.size());
        }
        converted.resize(done);
        return true;
    }

    // Whether every ASCII character (but NUL) converts to itself. In the multi-byte sets
    // that keep ASCII (the EUC sets, BIG5, GBK, GB18030, ...), a '%' is never part of
    // another character, but other ASCII bytes can be; the arguments are read in the
    // converted text, so that neither matters.
    bool KeepsAscii()
    {
        std::string ascii;
        for ( char c = 1; c < 0x7f; ++c )
            ascii += c;
        ascii += '\x7f';
        std::string converted;
        return Convert(ascii, converted) && converted == ascii;
    }

private:
    Converter(const Converter&);
    Converter& operator=(const Converter&);

    iconv_t m_handle;
};

// What the header entry says of its catalog, as the toolkit reads it.
struct Header
{
    std::string charset = DEFAULT_CHARSET;
    std::uint64_t pluralCount = DEFAULT_PLURAL_COUNT;
};

// The field's value: from the field's name to the end of its line, as the toolkit reads it;
// false when the text has no such field or the line has no end.
bool FindField(std::string_view text, const char* name, std::string_view& value)
{
    const std::size_t field = text.find(name);
    if ( field == std::string_view::npos )
        return false;
    const std::size_t start = field + std::strlen(name);
    const std::size_t end = text.find('\n', start);
    if ( end == std::string_view::npos )
        return false;
    value = text.substr(start, end - start);
    return true;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The count that a Plural-Forms formula starts with, "nplurals=3;", read as the toolkit
// reads it; false when the formula does not start so.
bool ReadPluralCount(std::string_view formula, std::uint64_t& count)
{
    std::size_t pos = 0;
    const auto skipSpace = [&]() { while ( pos < formula.size() && IsSpace(formula[pos]) ) ++pos; };
    skipSpace();
    const std::string_view name = "nplurals";
    if ( formula.substr(pos, name.size()) != name )
        return false;
    pos += name.size();
    skipSpace();
    if ( pos == formula.size() || formula[pos] != '=' )
        return false;
    ++pos;
    skipSpace();
    if ( pos == formula.size() || formula[pos] < '0' || formula[pos] > '9' )
        return false;
    count = 0;
    for ( ; pos < formula.size() && formula[pos] >= '0' && formula[pos] <= '9'; ++pos )
        count = std::min<std::uint64_t>(count * 10 + (formula[pos] - '0'), UINT32_MAX);
    return true;
}

// The header's character set and plural count; false when the toolkit can't read the
// catalog safely with them.
bool ReadHeader(std::string_view translation, Header& header)
{
    const std::string_view text = UpToNul(translation);

    std::string_view charset;
    // The toolkit takes "CHARSET", as msginit leaves it, for no character set.
    if ( FindField(text, CHARSET_FIELD, charset) && !charset.empty() && charset != "CHARSET" )
    {
        // The toolkit hands the converter the name as ASCII.
        for ( const char c : charset )
        {
            if ( c < ' ' || c > '~' )
                return false;
        }
        header.charset = std::string(charset);
    }

    std::string_view formula;
    if ( FindField(text, PLURAL_FORMS_FIELD, formula) )
    {
        if ( formula.size() > MAX_PLURAL_FORMULA_LENGTH )
            return false;
        ReadPluralCount(formula, header.pluralCount);
    }
    return true;
}

// The header entry: its original is empty (as a C string), which no text looked up is.
bool IsHeader(std::string_view original)
{
    return original.empty() || original[0] == '\0';
}

// The text of an original that is formatted: the part after its context.
std::string_view WithoutContext(std::string_view original)
{
    const std::size_t end = original.find(CONTEXT_END);
    return end == std::string_view::npos ? original : original.substr(end + 1);
}

// Whether each translated form, converted, takes the arguments of its original: a singular
// entry's the same, a plural entry's a leading part of the singular's or the plural's.
bool TakesTheArgumentsOfItsOriginal(std::string_view original, std::string_view forms,
                                    Converter& converter)
{
    std::string text;
    const std::string_view singular = UpToNul(original);
    if ( !converter.Convert(singular, text) )
        return false;
    const FormatArguments singularArguments = ReadFormatArguments(WithoutContext(text));
    const bool plural = singular.size() < original.size();
    FormatArguments pluralArguments = singularArguments;
    if ( plural )
    {
        if ( !converter.Convert(UpToNul(original, singular.size() + 1), text) )
            return false;
        pluralArguments = ReadFormatArguments(text);
    }

    Forms reader(forms);
    for ( std::string_view form; reader.Next(form); )
    {
        if ( !converter.Convert(form, text) )
            return false;
        // Where printf and the toolkit would read a malformed format is no sure thing.
        const FormatArguments arguments = ReadFormatArguments(text);
        const bool fits = !arguments.malformed &&
            (plural ? TakesLeadingArguments(arguments, singularArguments) ||
                      TakesLeadingArguments(arguments, pluralArguments)
                    : arguments == singularArguments);
        if ( !text.empty() && !fits )
            return false;
    }
    return true;
}

// An entry handed on: its original and its translation, cut to the forms that are kept.
struct KeptEntry
{
    std::string_view original;
    std::string_view translation;
};

void AppendWord(std::string& data, std::uint64_t value)
{
    const std::uint32_t word = static_cast<std::uint32_t>(value);
    char bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    data.append(bytes, sizeof bytes);
}

// Rebuilds the catalog file of the entries, in this machine's byte order and without hash
// table; false when it would not fit the 32-bit offsets.
bool RebuildCatalog(const std::vector<KeptEntry>& entries, std::string& data)
{
    const std::uint64_t count = entries.size();
    const std::uint64_t strings = HEADER_SIZE + 16 * count;
    std::uint64_t size = strings;
    for ( const KeptEntry& entry : entries )
        size += entry.original.size() + entry.translation.size() + 2;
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
        for ( const KeptEntry& entry : entries )
        {
            const std::string_view text = original ? entry.original : entry.translation;
            AppendWord(data, text.size());
            AppendWord(data, offset);
            offset += text.size() + 1;
        }
    }
    for ( const bool original : { true, false } )
    {
        for ( const KeptEntry& entry : entries )
        {
            data += original ? entry.original : entry.translation;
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

    // Every string lies inside the file, and together they are no longer than it. The
    // toolkit reads the first entry whose original is empty as the header.
    std::uint64_t stringBytes = 0;
    std::uint64_t headerIndex = count;
    for ( std::uint64_t n = 0; n < count; ++n )
    {
        std::string_view original, translation;
        if ( !bytes.StringAt(originals, n, original) ||
             !bytes.StringAt(translations, n, translation) )
            return false;
        stringBytes += original.size() + translation.size() + 2;
        if ( stringBytes > file.size() )
            return false;
        if ( headerIndex == count && IsHeader(original) )
            headerIndex = n;
    }

    // The header comes first, read as the toolkit reads it: a C string under the empty
    // original. Where the file has none, an empty one gives the toolkit its default plural
    // rule, without which a plural lookup would fail.
    std::vector<KeptEntry> kept(1, KeptEntry{ std::string_view(), std::string_view() });
    Header header;
    if ( headerIndex < count )
    {
        std::string_view translation;
        bytes.StringAt(translations, headerIndex, translation);
        kept[0].translation = UpToNul(translation);
        if ( !ReadHeader(kept[0].translation, header) )
            return false;
    }
    Converter converter(header.charset);
    if ( !converter.IsOk() || !converter.KeepsAscii() )
        return false;

    std::uint64_t load = kept[0].translation.size() + CATALOG_LOAD_PER_FORM;
    for ( std::uint64_t n = 0; n < count; ++n )
    {
        std::string_view original, translation;
        bytes.StringAt(originals, n, original);
        bytes.StringAt(translations, n, translation);
        if ( IsHeader(original) )
            continue;

        // No more forms than the plural rule can choose; the toolkit holds each one that is
        // not empty under its own copy of the singular original.
        const std::size_t singular = UpToNul(original).size();
        Forms reader(translation);
        std::uint64_t formsWithText = 0;
        std::string_view form;
        for ( std::uint64_t index = 0; index < std::max<std::uint64_t>(header.pluralCount, 1) &&
                                       reader.Next(form); ++index )
        {
            if ( form.empty() )
                continue;
            ++formsWithText;
            load += singular + form.size() + 2 + CATALOG_LOAD_PER_FORM;
        }
        if ( formsWithText == 0 )
            continue;
        load += original.size();
        if ( load > MAX_CATALOG_LOAD )
            return false;

        const std::string_view forms = reader.Read();
        if ( TakesTheArgumentsOfItsOriginal(original, forms, converter) )
            kept.push_back(KeptEntry{ original, forms });
    }

    if ( kept.size() == 1 )
        return true;
    if ( !RebuildCatalog(kept, usable) )
    {
        usable.clear();
        return false;
    }
    return true;
}
