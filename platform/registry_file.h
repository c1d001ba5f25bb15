#ifndef PLATFORM_REGISTRY_FILE_H
#define PLATFORM_REGISTRY_FILE_H

#include <functional>
#include <map>
#include <string>

// The registry, as a file in the text format of Windows registry exports ("Windows Registry
// Editor Version 5.00", [key] headers, "Name"="text" and "Name"=hex(2):... values).
struct RegistryValue
{
    enum Type { String, ExpandString, Other };

    Type type;
    std::string data;   // the text, in UTF-8 (hex(2) data decoded from UTF-16LE), up to
                        // its first zero character
};

class RegistryFile
{
public:
    // True when a header names the key (a full name such as
    // "HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft") or one of its subkeys. Case-insensitive.
    bool HasKey(const std::string& keyFullName) const;

    // The value of that name in the key, or nullptr. Case-insensitive.
    const RegistryValue* FindValue(const std::string& keyFullName,
                                   const std::string& valueName) const;

    // Keyed by the key's full name, then by the value's name, each as FoldCase gives it
    // (and the root key by its long name).
    std::map<std::string, std::map<std::string, RegistryValue> > keys;
};

// Parses the text of a registry file: UTF-8 (a byte-order mark is skipped) or UTF-16LE with
// its byte-order mark, lines ended by LF or CR LF. Lines it does not understand are skipped;
// a text that does not begin with the format's first line gives a registry without keys, and
// so does any other encoding or a text whose lines end in CR alone (it is one line).
RegistryFile ParseRegistryFile(const std::string& text);

// The short name of a root key, such as "HKLM" for "HKEY_LOCAL_MACHINE" (either form, in any
// case), or an empty string for a name that is no root key.
std::string RootShortName(const std::string& rootName);

// A key or value name folded for comparison without regard to case: each character of the
// UTF-8 text becomes its upper-case form by Unicode's simple case mapping (GLib's
// g_unichar_toupper), whatever the language, so that one character never becomes two (no ß
// as SS). Bytes that are not UTF-8 stay as they are.
std::string FoldCase(const std::string& name);

// Decodes UTF-16LE bytes to UTF-8 up to the first zero character. An unpaired surrogate
// becomes U+FFFD; an odd last byte is ignored.
std::string DecodeUtf16Le(const std::string& bytes);

// Expands an expandable string value as Windows does: %NAME% is replaced by the value of
// the variable NAME when lookup finds it (lookup returns nullptr for an unset variable);
// otherwise the text stays as written.
std::string ExpandPercentReferences(
    const std::string& text, const std::function<const char*(const std::string&)>& lookup);

#endif // PLATFORM_REGISTRY_FILE_H
