#include "launcher/jre_search.h"

#include "platform/allocation_failure.h"
#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/registry_key.h"

namespace
{

// Where a JRE's own installer records itself. The trailing backslash lets a version text
// be appended directly to form the version key's name.
const char kJreKeyName[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\";
const char kCurrentVersionValue[] = "CurrentVersion";
const char kRefusedVersion[] = "1.1";
const char kJavaHomeValue[] = "JavaHome";
const char kJavaHomeVariable[] = "JAVA_HOME";

// A JRE's launcher inside its home directory.
const char kExecutableSuffix[] = "/bin/java";

// The home directory of the JRE that the registry names as current, read into home.
// False when the registry names none usable; the reads log their own failures.
bool FindRegisteredJavaHome(wxString& home)
{
    // The registry file is read once for the whole search.
    const Registry registry;
    RegistryKey jreKey(registry, kJreKeyName);
    if ( !jreKey.Exists() )
        return false;

    wxString version;
    if ( !jreKey.QueryValue(kCurrentVersionValue, version) || version == kRefusedVersion )
        return false;

    // The version key is read without an existence test: a missing one is reported by the
    // read itself.
    RegistryKey versionKey(registry, wxString(kJreKeyName) + version);
    return versionKey.QueryValue(kJavaHomeValue, home);
}

} // anonymous namespace

bool FindJavaExecutable(wxString& javaExecutablePath)
{
    // A registry value too large to hold, or to make a path of, names no usable JRE: the
    // registry then has no answer and JAVA_HOME decides.
    bool registered = false;
    RunUnlessOutOfMemory([&javaExecutablePath, &registered]
    {
        wxString home;
        if ( FindRegisteredJavaHome(home) )
        {
            javaExecutablePath = home + kExecutableSuffix;
            registered = true;
        }
    });
    if ( registered )
        return true;

    // Any value counts as found, even an empty one; only an absent variable does not.
    const char* javaHome = GetStartupVariable(kJavaHomeVariable);
    if ( !javaHome )
        return false;
    javaExecutablePath = FromBytes(javaHome) + kExecutableSuffix;
    return true;
}
