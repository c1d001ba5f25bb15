#include "launcher/launcher_app.h"

#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "launcher/log_display_hold.h"
#include "platform/bytes.h"
#include "platform/command_line.h"
#include "platform/file_selector.h"
#include "platform/process.h"

void LauncherApp::LocateJava()
{
    const wxString message = _("Please choose a 'java' executable");

    std::string chosen;
    {
        // Held log messages wait for the next show of the choice dialog.
        LogDisplayHold hold;
        // No default folder, file or extension; flags 0 leave the working directory as it is.
        chosen = SelectFileBytes(NULL, message, wxEmptyString, wxEmptyString,
                                 wxASCII_STR(wxFileSelectorDefaultWildcardStr), 0,
                                 wxDefaultPosition);
    }

    if ( chosen.empty() )
        return;

    m_javaExecutablePath = FromBytes(chosen);
    RunInstaller();
}

void LauncherApp::InstallJRE()
{
    // The jre value is a whole command line; its words are split here and the program
    // started directly, without a shell.
    const std::vector<std::string> words = SplitCommandLine(ToBytes(m_parameters["jre"]));
    if ( StartDetached(words) > 0 )
    {
        m_done = true;
        return;
    }
    FatalError(_("Could not launch the JRE installation process."));
}

void LauncherApp::DownloadJRE()
{
    // xdg-open opens the address in the user's web browser; the address is one argument.
    std::vector<std::string> arguments;
    arguments.push_back("xdg-open");
    arguments.push_back(ToBytes(m_parameters["download"]));
    if ( StartDetached(arguments) > 0 )
    {
        m_done = true;
        return;
    }
    FatalError(_("Could not find a web browser."));
}
