#include "platform/registry_key.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>

#include "platform/bytes.h"
#include "platform/log_text.h"
#include "platform/registry_file.h"

namespace
{

// The registry as the file named by LAUNCHER_REGISTRY holds it now. Sets error to the
// reason when there is no such file to read (then no key exists).
RegistryFile LoadRegistry(int& error)
{
    const char* fileName = std::getenv("LAUNCHER_REGISTRY");
    if ( !fileName )
    {
        error = ENOENT;
        return RegistryFile();
    }

    errno = 0;
    std::ifstream file(fileName, std::ios::binary);
    if ( !file )
    {
        error = errno ? errno : ENOENT;
        return RegistryFile();
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if ( file.bad() )
    {
        error = EIO;
        return RegistryFile();
    }
    error = 0;
    return ParseRegistryFile(text);
}

} // anonymous namespace

RegistryKey::RegistryKey(const wxString& fullName)
    : m_open(false)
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
        if ( m_path.EndsWith("\\") )
            m_path.RemoveLast();
    }
}

RegistryKey::~RegistryKey()
{
    // Nothing is held open between reads: the file is read afresh each time.
}

bool RegistryKey::Exists() const
{
    if ( m_open )
        return true;
    int error;
    return LoadRegistry(error).HasKey(ToBytes(GetFullName()));
}

bool RegistryKey::QueryValue(const wxString& valueName, wxString& value)
{
    const wxString valueFullName = GetName() + "\\" + valueName;

    int error = 0;
    const RegistryFile registry = LoadRegistry(error);
    if ( !m_open )
    {
        if ( !registry.HasKey(ToBytes(GetFullName())) )
        {
            if ( !error )
                error = ENOENT;
            wxLogSysError(error, "%s", FillIn(_("Can't open registry key '%s'"), GetName()));
            wxLogSysError(error, "%s",
                          FillIn(_("Can't read value of '%s'"), valueFullName));
            return false;
        }
        m_open = true;
    }

    const RegistryValue* found =
        registry.FindValue(ToBytes(GetFullName()), ToBytes(valueName));
    if ( !found )
    {
        wxLogSysError(ENOENT, "%s", FillIn(_("Can't read value of '%s'"), valueFullName));
        return false;
    }

    std::string text = found->data;
    if ( found->type == RegistryValue::ExpandString )
        text = ExpandPercentReferences(text, [](const std::string& name)
                                             { return std::getenv(name.c_str()); });
    value = FromBytes(text);
    return true;
}

wxString RegistryKey::GetName() const
{
    const std::string shortName = RootShortName(ToBytes(m_root));
    return (shortName.empty() ? m_root : wxString(shortName)) + "\\" + m_path;
}

wxString RegistryKey::GetFullName() const
{
    return m_path.empty() ? m_root : m_root + "\\" + m_path;
}
