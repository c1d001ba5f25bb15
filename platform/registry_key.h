#ifndef PLATFORM_REGISTRY_KEY_H
#define PLATFORM_REGISTRY_KEY_H

#include <wx/string.h>

// A key of the registry, read only. Stands in for the Windows registry: the keys come from
// the registry file named by LAUNCHER_REGISTRY; without one, no key exists.
// Texts are bytes, one per character (platform/bytes.h).
class RegistryKey
{
public:
    // A key object for a full name such as "HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft\"; the text
    // up to the first backslash names the root. Opens nothing.
    explicit RegistryKey(const wxString& fullName);
    ~RegistryKey();

    // True when the key can be opened. Reports nothing.
    bool Exists() const;

    // Reads a value as text; an expandable string is expanded against the environment.
    // On failure logs "Can't open registry key '%s'" and/or "Can't read value of '%s'" as
    // system errors and returns false.
    bool QueryValue(const wxString& valueName, wxString& value);

    // The short name used in log entries: "HKLM\" followed by the path.
    wxString GetName() const;

private:
    // The root's full name and the path, as the registry file names the key.
    wxString GetFullName() const;

    wxString m_root;
    wxString m_path;
    bool m_open;
};

#endif // PLATFORM_REGISTRY_KEY_H
