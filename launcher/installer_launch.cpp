#include "launcher/launcher_app.h"

#include <string>
#include <vector>

#include "launcher/log_display_hold.h"
#include "platform/bytes.h"
#include "platform/file_test.h"
#include "platform/process.h"

void LauncherApp::RunInstaller()
{
    const wxString& jar = m_parameters["jar"];
    if ( !IsExistingFile(ToBytes(jar)) )
        FatalError(_("There is no installer to launch."));

    // The java executable and the archive each reach the installer whole, whatever blanks
    // or quotes they hold: they are passed as arguments, not as a command line.
    std::vector<std::string> installerArguments;
    installerArguments.push_back(ToBytes(m_javaExecutablePath));
    installerArguments.push_back("-jar");
    installerArguments.push_back(ToBytes(jar));

    int status;
    {
        // Held log messages are not shown while the installer runs.
        LogDisplayHold hold;
        status = RunAndWait(installerArguments);
    }
    if ( status < 0 )
        FatalError(_("The installer launch failed."));

    // The installer's own exit status is not passed on.
    m_done = true;
}
