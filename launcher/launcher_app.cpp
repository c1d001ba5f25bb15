#include "launcher/launcher_app.h"

#include <cstdlib>

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "launcher/jre_search.h"
#include "launcher/log_display_hold.h"

LauncherApp::LauncherApp()
    : m_done(false)
{
    // No locale exists yet, so the name is always the English text.
    SetAppName(_("Vorlane launcher"));

    // wxGTK builds the application object before GTK is up, so no window can be shown
    // from here; the configuration is loaded as the first step of OnInit instead, before
    // the locale and before anything else happens.
}

LauncherApp::~LauncherApp()
{
}

bool LauncherApp::SearchJRE()
{
    return FindJavaExecutable(m_javaExecutablePath);
}

void LauncherApp::FatalError(const wxString& message)
{
    // On a fatal road the error box is the only message the user sees: held log messages
    // are never shown.
    LogDisplayHold hold;

    // GTK 3's own message box shows no icon; the toolkit's generic one shows the error icon.
    wxGenericMessageDialog box(NULL, message, _("Vorlane launcher"), wxOK | wxICON_HAND,
                               wxDefaultPosition);
    box.ShowModal();

    // Ends at once: no OnExit, no toolkit clean-up, held log messages are dropped.
    exit(1);
}

wxIMPLEMENT_APP_NO_MAIN(LauncherApp);
