/*
 * Registry reads and parses the file named by LAUNCHER_REGISTRY once, at construction, and keeps
 * an error number for why it has no keys. Each RegistryKey splits a full name into root and path
 * and looks them up in that shared RegistryFile, so several keys may share one Registry without
 * reading the file again. QueryValue logs any failure and remembers that the key was found.
 */
#include "platform/registry_key.h"

#include <cerrno>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>

#include "platform/allocation_failure.h"
#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/file_read.h"
#include "platform/log_text.h"

Registry::Registry()
    : m_error(ENOENT)
{
    const char* fileName = GetStartupVariable("LAUNCHER_REGISTRY");
    if ( !fileName )
        return;

    // A file that can't be read, or can't be held, is a registry without keys: nothing
    // about it may stop the search for a runtime.
    const bool fits = RunUnlessOutOfMemory([this, fileName]
    {
        std::string text;
        // m_error holds the read's error number here, so a failed read leaves that number behind
        // rather than ENOENT.
        m_error = ReadFileBytes(fileName, FileKinds::RegularOnly, false, text);
        if ( !m_error )
            m_file = ParseRegistryFile(text);
    });
    if ( !fits )
    {
        // Whatever the interrupted read or parse left behind is dropped, so running out of memory
        // always means a registry without keys.
        m_file = RegistryFile();
        m_error = ENOMEM;
    }
}

RegistryKey::RegistryKey(const Registry& registry, const wxString& fullName)
    : m_registry(registry), m_open(false)
{
    const int slash = fullName.Find('\\');
    if ( slash == wxNOT_FOUND )
    {
        m_root = fullName;
    }
    else
    {
        m_root = fullName.Left(slash);
        m_path = fullName.Mid(slash + 1);
        // "HKLM\SOFTWARE\JavaSoft\" gives the path "SOFTWARE\JavaSoft", the form the file's
        // headers are stored in.
        if ( m_path.EndsWith("\\") )
            m_path.RemoveLast();
    }
}

bool RegistryKey::Exists() const
{
    return m_open || m_registry.GetFile().HasKey(ToBytes(GetFullName()));
}

bool RegistryKey::QueryValue(const wxString& valueName, wxString& value)
{
    // The names as the log entries show them.
    auto shown = [](const wxString& name) { return DisplayText(ToBytes(name)); };
    const wxString valueFullName = GetName() + "\\" + valueName;

    const RegistryFile& registry = m_registry.GetFile();
    if ( !m_open )
    {
        if ( !registry.HasKey(ToBytes(GetFullName())) )
        {
            // A file that was read but lacks the key has error 0, so ENOENT stands in for the
            // system error text.
            const int error = m_registry.GetError() ? m_registry.GetError() : ENOENT;
            wxLogSysError(error, "%s", FillIn(_("Can't open registry key '%s'"),
                                              shown(GetName())));
            wxLogSysError(error, "%s", FillIn(_("Can't read value of '%s'"),
                                              shown(valueFullName)));
            return false;
        }
        // Later queries skip the key check and can only fail on the value. HasKey is also true for
        // a key with only subkeys, and FindValue then finds nothing.
        m_open = true;
    }

    const RegistryValue* found =
        registry.FindValue(ToBytes(GetFullName()), ToBytes(valueName));
    if ( !found )
    {
        wxLogSysError(ENOENT, "%s", FillIn(_("Can't read value of '%s'"),
                                           shown(valueFullName)));
        return false;
    }

    std::string text = found->data;
    if ( found->type == RegistryValue::ExpandString )
        text = ExpandPercentReferences(text, [](const std::string& name)
                                             { return GetStartupVariable(name.c_str()); });
    value = FromBytes(text);
    return true;
}

wxString RegistryKey::GetName() const
{
    const std::string shortName = RootShortName(ToBytes(m_root));
    // Root "HKEY_LOCAL_MACHINE" with path "SOFTWARE\JavaSoft" gives "HKLM\SOFTWARE\JavaSoft". A
    // root that is not in the table is kept as written.
    return (shortName.empty() ? m_root : wxString(shortName)) + "\\" + m_path;
}

wxString RegistryKey::GetFullName() const
{
    return m_path.empty() ? m_root : m_root + "\\" + m_path;
}
