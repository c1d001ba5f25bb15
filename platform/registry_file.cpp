#include "platform/registry_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/utf8.h"

namespace
{

const char kSignature[] = "Windows Registry Editor Version 5.00";

// Root keys by their short names, as FoldCase gives them; a full name may use either form.
const char* const kRootAliases[][2] =
{
    { "HKCR", "HKEY_CLASSES_ROOT" },
    { "HKCU", "HKEY_CURRENT_USER" },
    { "HKLM", "HKEY_LOCAL_MACHINE" },
    { "HKU", "HKEY_USERS" },
    { "HKCC", "HKEY_CURRENT_CONFIG" },
};

// Names are compared without regard to case (FoldCase); the root may be given by its short
// name.
std::string NormaliseKeyName(const std::string& fullName)
{
    std::string name = FoldCase(fullName);
    const std::string::size_type slash = name.find('\\');
    const std::string root = name.substr(0, slash);
    for ( const auto& alias : kRootAliases )
    {
        if ( root == alias[0] )
        {
            name.replace(0, root.size(), alias[1]);
            break;
        }
    }
    return name;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool StartsWith(const std::string& text, std::string::size_type pos, const char* prefix)
{
    return text.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Reads a quoted text starting at pos (which holds the opening quote): a backslash makes the
// next character literal, which covers the \\ and \" of the format. On success pos is just
// past the closing quote.
bool ReadQuoted(const std::string& line, std::string::size_type& pos, std::string& text)
{
    text.clear();
    for ( ++pos; pos < line.size(); ++pos )
    {
        char c = line[pos];
        if ( c == '"' )
        {
            ++pos;
            return true;
        }
        if ( c == '\\' && pos + 1 < line.size() )
            c = line[++pos];
        text += c;
    }
    return false;
}

int HexDigit(char c)
{
    if ( c >= '0' && c <= '9' )
        return c - '0';
    if ( c >= 'a' && c <= 'f' )
        return c - 'a' + 10;
    if ( c >= 'A' && c <= 'F' )
        return c - 'A' + 10;
    return -1;
}

// Reads the comma-separated byte list of a hex value ("43,00,2a,00").
bool ReadHexBytes(const std::string& list, std::string& bytes)
{
    bytes.clear();
    std::string::size_type pos = 0;
    for ( ;; )
    {
        while ( pos < list.size() && IsBlank(list[pos]) )
            ++pos;
        if ( pos == list.size() )
            return bytes.empty();       // an empty list, but no dangling comma
        if ( pos + 1 >= list.size() )
            return false;
        const int high = HexDigit(list[pos]);
        const int low = HexDigit(list[pos + 1]);
        if ( high < 0 || low < 0 )
            return false;
        bytes += static_cast<char>(high * 16 + low);
        pos += 2;
        while ( pos < list.size() && IsBlank(list[pos]) )
            ++pos;
        if ( pos == list.size() )
            return true;
        if ( list[pos] != ',' )
            return false;
        ++pos;
    }
}

std::string UpToFirstZero(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

// Reads the data part of a value line, after its "=".
bool ReadValueData(const std::string& data, RegistryValue& value)
{
    if ( !data.empty() && data[0] == '"' )
    {
        std::string::size_type pos = 0;
        std::string text;
        if ( !ReadQuoted(data, pos, text) || pos != data.size() )
            return false;
        value.type = RegistryValue::String;
        value.data = UpToFirstZero(text);
        return true;
    }

    if ( StartsWith(data, 0, "dword:") )
    {
        const std::string digits = data.substr(6);
        if ( digits.size() != 8 )
            return false;
        std::uint32_t number = 0;
        for ( char c : digits )
        {
            const int digit = HexDigit(c);
            if ( digit < 0 )
                return false;
            number = number * 16 + static_cast<std::uint32_t>(digit);
        }
        // The value's bytes as they lie in memory (little-endian), read as text the way
        // the registry hands any value to a text reader.
        std::string bytes;
        for ( int n = 0; n < 4; ++n )
            bytes += static_cast<char>((number >> (8 * n)) & 0xFF);
        value.type = RegistryValue::Other;
        value.data = UpToFirstZero(bytes);
        return true;
    }

    if ( !StartsWith(data, 0, "hex") )
        return false;

    std::string::size_type colon = data.find(':');
    if ( colon == std::string::npos )
        return false;
    const std::string kind = data.substr(3, colon - 3);     // "", "(1)", "(2)", "(7)", ...
    std::string bytes;
    if ( !ReadHexBytes(data.substr(colon + 1), bytes) )
        return false;

    if ( kind == "(2)" )
    {
        value.type = RegistryValue::ExpandString;
        value.data = DecodeUtf16Le(bytes);
    }
    else if ( kind == "(1)" )
    {
        // A string value written in hex form.
        value.type = RegistryValue::String;
        value.data = DecodeUtf16Le(bytes);
    }
    else if ( kind == "(7)" )
    {
        // A multi-string value reads as its first string.
        value.type = RegistryValue::Other;
        value.data = DecodeUtf16Le(bytes);
    }
    else if ( kind.empty() || (kind.size() > 2 && kind[0] == '(' && kind.back() == ')') )
    {
        // Binary and the remaining types: their bytes up to the first zero byte, as the
        // registry hands them to a text reader.
        value.type = RegistryValue::Other;
        value.data = UpToFirstZero(bytes);
    }
    else
    {
        return false;
    }
    return true;
}

// Calls onLine with each logical line of the text [begin, end), without its surrounding
// blanks and CR, until it returns false: a hex value continued with a trailing backslash is
// joined with the lines that follow it; a comment is never continued. Only the line at hand
// is held, and each physical line is appended once, so any text is read in linear time and
// little memory.
template <typename OnLine>
void ForEachLogicalLine(const char* begin, const char* const end, OnLine onLine)
{
    std::string line;
    bool continued = false;
    for ( ;; )
    {
        const void* newline = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
        const char* const lineEnd = newline ? static_cast<const char*>(newline) : end;
        const char* first = begin;
        const char* last = lineEnd;
        while ( first < last && IsBlank(*first) )
            ++first;
        while ( last > first && (IsBlank(last[-1]) || last[-1] == '\r') )
            --last;

        if ( !continued )
            line.clear();
        line.append(first, last);

        continued = !line.empty() && line.back() == '\\' && line[0] != ';';
        if ( continued )
        {
            line.pop_back();
            while ( !line.empty() && IsBlank(line.back()) )
                line.pop_back();
        }
        if ( (!continued || !newline) && !onLine(line) )
            return;
        if ( !newline )
            return;
        begin = lineEnd + 1;
    }
}

// Decodes UTF-16LE bytes [begin, end) to UTF-8 up to the first zero character.
std::string DecodeUtf16Le(const char* begin, const char* end)
{
    std::string out;
    const std::size_t units = static_cast<std::size_t>(end - begin) / 2;
    out.reserve(units);
    for ( std::size_t n = 0; n < units; ++n )
    {
        auto unitAt = [begin](std::size_t index) -> std::uint32_t
        {
            return static_cast<unsigned char>(begin[2 * index]) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(begin[2 * index + 1])) << 8);
        };

        std::uint32_t code = unitAt(n);
        if ( code == 0 )
            break;
        if ( code >= 0xD800 && code <= 0xDBFF && n + 1 < units )
        {
            const std::uint32_t low = unitAt(n + 1);
            if ( low >= 0xDC00 && low <= 0xDFFF )
            {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++n;
            }
        }
        if ( code >= 0xD800 && code <= 0xDFFF )
            code = 0xFFFD;
        AppendUtf8(out, code);
    }
    return out;
}

} // anonymous namespace

std::string RootShortName(const std::string& rootName)
{
    const std::string name = FoldCase(rootName);
    for ( const auto& alias : kRootAliases )
    {
        if ( name == alias[0] || name == alias[1] )
            return alias[0];
    }
    return std::string();
}

std::string FoldCase(const std::string& name)
{
    std::string folded;
    folded.reserve(name.size());
    WalkUtf8(name,
             [&folded](gunichar c) { AppendUtf8(folded, g_unichar_toupper(c)); },
             [&folded](unsigned char byte) { folded += static_cast<char>(byte); });
    return folded;
}

bool RegistryFile::HasKey(const std::string& keyFullName) const
{
    const std::string name = NormaliseKeyName(keyFullName);
    if ( keys.count(name) )
        return true;

    // Subkeys sort directly after "name\".
    const std::string prefix = name + '\\';
    const auto it = keys.lower_bound(prefix);
    return it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

const RegistryValue* RegistryFile::FindValue(const std::string& keyFullName,
                                             const std::string& valueName) const
{
    const auto key = keys.find(NormaliseKeyName(keyFullName));
    if ( key == keys.end() )
        return nullptr;
    const auto value = key->second.find(FoldCase(valueName));
    return value == key->second.end() ? nullptr : &value->second;
}

std::string DecodeUtf16Le(const std::string& bytes)
{
    return DecodeUtf16Le(bytes.data(), bytes.data() + bytes.size());
}

std::string ExpandPercentReferences(
    const std::string& text, const std::function<const char*(const std::string&)>& lookup)
{
    std::string out;
    std::string::size_type pos = 0;
    while ( pos < text.size() )
    {
        if ( text[pos] != '%' )
        {
            out += text[pos++];
            continue;
        }

        const std::string::size_type close = text.find('%', pos + 1);
        if ( close != std::string::npos )
        {
            const char* value = lookup(text.substr(pos + 1, close - pos - 1));
            if ( value )
            {
                out += value;
                pos = close + 1;
                continue;
            }
        }

        // Not a reference to a set variable: the percent sign stays, and the scan goes on
        // after it, so the closing sign may open the next reference.
        out += '%';
        ++pos;
    }
    return out;
}

RegistryFile ParseRegistryFile(const std::string& rawText)
{
    RegistryFile registry;

    // regedit's own exports are UTF-16LE; they are read as UTF-8, and the UTF-8 byte-order
    // mark is skipped, without another copy of the text.
    const char* begin = rawText.data();
    const char* end = begin + rawText.size();
    std::string decoded;
    if ( StartsWith(rawText, 0, "\xFF\xFE") )
    {
        decoded = DecodeUtf16Le(begin + 2, end);
        begin = decoded.data();
        end = begin + decoded.size();
    }
    else if ( StartsWith(rawText, 0, "\xEF\xBB\xBF") )
    {
        begin += 3;
    }

    bool first = true;
    std::map<std::string, RegistryValue>* currentKey = nullptr;
    ForEachLogicalLine(begin, end, [&](const std::string& line)
    {
        // A text that does not begin with the format's first line has no keys.
        if ( first )
        {
            first = false;
            return line == kSignature;
        }
        if ( line.empty() || line[0] == ';' )
            return true;

        if ( line[0] == '[' )
        {
            currentKey = nullptr;
            // "[-KEY]" removes a key when imported; here it simply names no key.
            if ( line.back() == ']' && line.size() > 2 && line[1] != '-' )
                currentKey = &registry.keys[NormaliseKeyName(line.substr(1, line.size() - 2))];
            return true;
        }

        if ( !currentKey )
            return true;

        std::string name;
        std::string::size_type pos = 0;
        if ( line[0] == '@' )
            pos = 1;                // the key's default value, whose name is empty
        else if ( line[0] != '"' || !ReadQuoted(line, pos, name) )
            return true;
        if ( pos >= line.size() || line[pos] != '=' )
            return true;

        RegistryValue value;
        if ( ReadValueData(line.substr(pos + 1), value) )
            (*currentKey)[FoldCase(name)] = value;
        return true;
    });
    return registry;
}
