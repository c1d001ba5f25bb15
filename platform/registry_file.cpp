#include "platform/registry_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Names are compared as Windows compares them, without regard to case; the root may be
// given by its short name.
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

// Splits the text into logical lines, each without its surrounding blanks and CR: a hex
// value continued with a trailing backslash is joined with the lines that follow it. Each
// physical line is appended once, so a value continued over many lines takes linear time.
std::vector<std::string> LogicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    bool continued = false;
    std::string::size_type begin = 0;
    while ( begin <= text.size() )
    {
        std::string::size_type end = text.find('\n', begin);
        if ( end == std::string::npos )
            end = text.size();
        std::string::size_type first = begin;
        std::string::size_type last = end;
        while ( first < last && IsBlank(text[first]) )
            ++first;
        while ( last > first && (IsBlank(text[last - 1]) || text[last - 1] == '\r') )
            --last;
        begin = end + 1;

        if ( !continued )
            lines.emplace_back();
        std::string& line = lines.back();
        line.append(text, first, last - first);

        continued = !line.empty() && line.back() == '\\' && line[0] != ';';
        if ( continued )
        {
            line.pop_back();
            while ( !line.empty() && IsBlank(line.back()) )
                line.pop_back();
        }
    }
    return lines;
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
    std::string out;
    const std::size_t units = bytes.size() / 2;
    for ( std::size_t n = 0; n < units; ++n )
    {
        auto unitAt = [&bytes](std::size_t index) -> std::uint32_t
        {
            return static_cast<unsigned char>(bytes[2 * index]) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * index + 1])) << 8);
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

    std::string text;
    if ( StartsWith(rawText, 0, "\xFF\xFE") )
        text = DecodeUtf16Le(rawText.substr(2));    // regedit's own exports are UTF-16LE
    else if ( StartsWith(rawText, 0, "\xEF\xBB\xBF") )
        text = rawText.substr(3);
    else
        text = rawText;

    const std::vector<std::string> lines = LogicalLines(text);
    if ( lines.empty() || lines[0] != kSignature )
        return registry;

    std::map<std::string, RegistryValue>* currentKey = nullptr;
    for ( std::size_t n = 1; n < lines.size(); ++n )
    {
        const std::string& line = lines[n];
        if ( line.empty() || line[0] == ';' )
            continue;

        if ( line[0] == '[' )
        {
            currentKey = nullptr;
            // "[-KEY]" removes a key when imported; here it simply names no key.
            if ( line.back() == ']' && line.size() > 2 && line[1] != '-' )
                currentKey = &registry.keys[NormaliseKeyName(line.substr(1, line.size() - 2))];
            continue;
        }

        if ( !currentKey )
            continue;

        std::string name;
        std::string::size_type pos = 0;
        if ( line[0] == '@' )
            pos = 1;                // the key's default value, whose name is empty
        else if ( line[0] != '"' || !ReadQuoted(line, pos, name) )
            continue;
        if ( pos >= line.size() || line[pos] != '=' )
            continue;

        RegistryValue value;
        if ( ReadValueData(line.substr(pos + 1), value) )
            (*currentKey)[FoldCase(name)] = value;
    }
    return registry;
}
