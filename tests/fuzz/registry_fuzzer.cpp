// libFuzzer target over the registry file reader: any bytes as a registry file, and a key
// with values built from the same bytes and written the way regedit writes them. Besides
// crashes, undefined behaviour and timeouts, it checks properties that hold for every input;
// when one fails, it names the property and aborts.

#include "platform/registry_file.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

// Lets maps of values be compared with ==.
static bool operator==(const RegistryValue& a, const RegistryValue& b)
{
    return a.type == b.type && a.data == b.data;
}

namespace
{

const std::string kSignature = "Windows Registry Editor Version 5.00";

void Require(bool condition, const char* property)
{
    if ( !condition )
    {
        std::fprintf(stderr, "registry_fuzzer: property failed: %s\n", property);
        std::abort();
    }
}

// Bits taken in turn from the fuzz input, round and round: the case of each respelt
// character.
class CaseChoices
{
public:
    CaseChoices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }

    bool Next()
    {
        if ( m_size == 0 )
            return true;
        const bool bit = (m_data[(m_next / 8) % m_size] >> (m_next % 8)) & 1;
        ++m_next;
        return bit;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
};

// Another spelling of a name: each character in lower or upper case as the choices say, but
// only where that case has the same upper-case form as the original (the Kelvin sign never
// becomes "k", whose upper case is "K"). Bytes that are not UTF-8 stay as they are.
std::string Respell(const std::string& name, CaseChoices& choices)
{
    std::string respelt;
    WalkUtf8(name,
             [&](gunichar c)
             {
                 const gunichar other =
                     choices.Next() ? g_unichar_tolower(c) : g_unichar_toupper(c);
                 const gunichar chosen =
                     g_unichar_toupper(other) == g_unichar_toupper(c) ? other : c;
                 AppendUtf8(respelt, chosen);
             },
             [&](unsigned char byte) { respelt += static_cast<char>(byte); });
    return respelt;
}

// The UTF-16LE bytes of a UTF-8 text without NUL; false for any other text.
bool ToUtf16Le(const std::string& utf8, std::string& bytes)
{
    bytes.clear();
    if ( !g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr) )
        return false;
    glong units = 0;
    gunichar2* utf16 = g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr,
                                       &units, nullptr);
    if ( !utf16 )
        return false;
    for ( glong n = 0; n < units; ++n )
    {
        bytes += static_cast<char>(utf16[n] & 0xFF);
        bytes += static_cast<char>(utf16[n] >> 8);
    }
    g_free(utf16);
    return true;
}

// Property: the reader keeps no state; the same text gives the same keys and values.
void CheckSameTextReadsTheSame(const std::string& text, const RegistryFile& registry)
{
    Require(ParseRegistryFile(text).keys == registry.keys, "the same text reads the same");
}

// Property: a file with LF line ends and the same file with CR LF read the same.
void CheckLineEndsMakeNoDifference(const std::string& text)
{
    // Changing bytes of a UTF-16 file would shift its characters.
    if ( text.compare(0, 2, "\xFF\xFE") == 0 )
        return;

    std::string lf;
    for ( std::size_t n = 0; n < text.size(); ++n )
    {
        if ( !(text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n') )
            lf += text[n];
    }
    std::string crlf;
    for ( const char c : lf )
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if ( crlf == lf )
        return;
    Require(ParseRegistryFile(lf).keys == ParseRegistryFile(crlf).keys,
            "LF and CR LF line ends read the same");
}

// Property: a UTF-8 text and the same text in UTF-16LE with its byte-order mark read the same.
void CheckUtf16ReadsLikeUtf8(const std::string& text, const RegistryFile& registry)
{
    const std::string utf8Mark = "\xEF\xBB\xBF";
    const std::string body = text.compare(0, 3, utf8Mark) == 0 ? text.substr(3) : text;
    std::string utf16;
    if ( !ToUtf16Le(body, utf16) )
        return;
    Require(ParseRegistryFile("\xFF\xFE" + utf16).keys == registry.keys,
            "UTF-16LE reads like UTF-8");
}

// Property: the key of that name, and its value of that name (expected), are found again
// under other spellings of the case of the names.
void CheckFoundInAnyCase(const RegistryFile& registry, const std::string& keyName,
                         const std::string& valueName, const RegistryValue* expected,
                         CaseChoices& choices)
{
    const std::string otherKeyName = Respell(keyName, choices);
    Require(registry.HasKey(otherKeyName), "a key is found in any case");
    Require(registry.FindValue(otherKeyName, Respell(valueName, choices)) == expected,
            "a value is found in any case");
}

// The same, for every key and value the reader stored, under the names it stored them by.
void CheckStoredNamesInAnyCase(const RegistryFile& registry, CaseChoices& choices)
{
    for ( const auto& key : registry.keys )
    {
        if ( key.second.empty() )
            Require(registry.HasKey(Respell(key.first, choices)), "a key is found in any case");
        for ( const auto& value : key.second )
            CheckFoundInAnyCase(registry, key.first, value.first, &value.second, choices);
    }
}

std::string WithoutLineFeeds(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// A name or string value between double quotes, with \ and " escaped.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for ( const char c : text )
    {
        if ( c == '\\' || c == '"' )
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// The data of a hex(2) value: the bytes in hex, continued on a new line, indented as regedit
// does it, before each byte at the given positions (0 breaks the line right after "hex(2):").
std::string HexData(const std::string& bytes, const std::set<std::size_t>& breaks,
                    const std::string& lineEnd)
{
    std::string data = "hex(2):";
    for ( std::size_t n = 0; n < bytes.size(); ++n )
    {
        if ( breaks.count(n) )
            data += "\\" + lineEnd + "  ";
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[n]));
        data += digits;
        if ( n + 1 < bytes.size() )
            data += ',';
    }
    return data;
}

// Property: a string value and an expandable value, written as regedit writes them (the
// default value, whose name is empty, as @), read back exactly under the names they were
// written with.
void CheckWrittenValuesReadBack(FuzzedDataProvider& fuzz, CaseChoices& choices)
{
    const std::string keyName =
        "HKEY_CURRENT_USER\\Software\\" + WithoutLineFeeds(fuzz.ConsumeRandomLengthString(64));
    const std::string valueName = WithoutLineFeeds(fuzz.ConsumeRandomLengthString(64));
    const std::string data = WithoutLineFeeds(fuzz.ConsumeRandomLengthString(256));
    const std::string lineEnd = fuzz.ConsumeBool() ? "\r\n" : "\n";

    // The expandable value holds the data up to its first NUL, made UTF-8, as UTF-16LE with
    // the terminating zero.
    gchar* valid = g_utf8_make_valid(data.c_str(), -1);
    const std::string expandable = valid;
    g_free(valid);
    std::string bytes;
    ToUtf16Le(expandable, bytes);
    bytes += std::string(2, '\0');
    std::set<std::size_t> breaks;
    const int breakCount = fuzz.ConsumeIntegralInRange(0, 16);
    for ( int n = 0; n < breakCount; ++n )
        breaks.insert(fuzz.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1));

    const std::string expandKeyName = keyName + "\\Expandable";
    const std::string nameField = valueName.empty() ? "@" : Quoted(valueName);
    const std::string file =
        kSignature + lineEnd + lineEnd +
        "[" + keyName + "]" + lineEnd +
        nameField + "=" + Quoted(data) + lineEnd + lineEnd +
        "[" + expandKeyName + "]" + lineEnd +
        nameField + "=" + HexData(bytes, breaks, lineEnd) + lineEnd;
    const RegistryFile registry = ParseRegistryFile(file);

    const RegistryValue* text = registry.FindValue(keyName, valueName);
    Require(text && text->type == RegistryValue::String &&
            text->data == data.substr(0, data.find('\0')),
            "a string value reads back");
    const RegistryValue* expand = registry.FindValue(expandKeyName, valueName);
    Require(expand && expand->type == RegistryValue::ExpandString && expand->data == expandable,
            "an expandable value reads back");
    Require(registry.keys.size() == 2, "the text holds just the keys written");

    // And under other spellings of the names as they were written.
    CheckFoundInAnyCase(registry, keyName, valueName, text, choices);
    CheckFoundInAnyCase(registry, expandKeyName, valueName, expand, choices);
}

} // anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CaseChoices choices(data, size);

    const RegistryFile registry = ParseRegistryFile(text);
    CheckSameTextReadsTheSame(text, registry);
    CheckLineEndsMakeNoDifference(text);
    CheckUtf16ReadsLikeUtf8(text, registry);
    CheckStoredNamesInAnyCase(registry, choices);

    FuzzedDataProvider fuzz(data, size);
    CheckWrittenValuesReadBack(fuzz, choices);
    return 0;
}
