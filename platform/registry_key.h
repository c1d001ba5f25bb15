#ifndef PLATFORM_REGISTRY_KEY_H
#define PLATFORM_REGISTRY_KEY_H

#include <wx/string.h>

#include "platform/registry_file.h"

// The registry, read only. Stands in for the Windows registry: the keys come from the
// registry file named by LAUNCHER_REGISTRY, read and parsed once when the object is made.
// Without that variable, or when the file can't be read, no key exists: only a regular file
// is read (up to its size when it was opened), so a directory, a FIFO or a device names no
// key, and so does a file whose read fails or that does not fit in memory.
class Registry
{
public:
    Registry();

    const RegistryFile& GetFile() const { return m_file; }

    // Why no key exists, as an error number: ENOENT without a file name; or 0.
    int GetError() const { return m_error; }

private:
    RegistryFile m_file;
    int m_error;
};

// A key of the registry. Texts are bytes, one per character (platform/bytes.h).
class RegistryKey
{
public:
    // A key object for a full name such as "HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft\"; the text
    // up to the first backslash names the root. Opens nothing. The registry must outlive it.
    RegistryKey(const Registry& registry, const wxString& fullName);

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

    const Registry& m_registry;
    wxString m_root;
    wxString m_path;
    bool m_open;
};

#endif // PLATFORM_REGISTRY_KEY_H
