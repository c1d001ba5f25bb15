#include "launcher/launcher_app.h"

#include <cstdio>
#include <cstdlib>

#include "choice_dialog/jre_choice_dialog.h"
#include "launcher/catalog_loader.h"

namespace
{

const char FOUND_MESSAGE[] = "SearchJRE found a VM. Launch the java installer.";

} // anonymous namespace

bool LauncherApp::OnInit()
{
    // Loaded here rather than in the constructor: wxGTK creates the application object
    // before GTK is up, and a configuration error must be shown in a window.
    LoadConfiguration();

    // Translation for the user's language. The toolkit's own list of catalog folders is
    // replaced by the launcher's: LC_PATH, then the working directory. When the language
    // can't be set up (one the toolkit does not know, or a locale the system refuses),
    // translation stays off and every text is English, although the toolkit would still
    // load catalogs for it.
    if ( m_locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT) )
    {
        if ( wxTranslations* translations = wxTranslations::Get() )
        {
            translations->SetLoader(new CatalogLoader(m_locale.GetCanonicalName()));
            translations->AddStdCatalog();
        }
        m_locale.AddCatalog("launcher");
    }

    if ( SearchJRE() )
    {
        // Said at once: a launcher ended by a signal while it waits has still said it.
        fputs(FOUND_MESSAGE, stdout);
        fflush(stdout);
        RunInstaller();
        exit(0);
    }

    // No JRE: offer the ways out until one has been carried out or the dialog is closed.
    const bool downloadFlag = !m_parameters["download"].empty();
    const bool jreInstallerFlag = !m_parameters["jre"].empty();
    {
        JREChoiceDialog dialog(jreInstallerFlag, downloadFlag);
        dialog.Centre(wxBOTH);
        while ( !m_done )
        {
            if ( dialog.ShowModal() != wxID_OK )
                break;

            switch ( dialog.m_installationChoice )
            {
                case INSTALLATION_CHOICE_LOCATE:
                    LocateJava();
                    break;
                case INSTALLATION_CHOICE_INSTALL:
                    InstallJRE();
                    break;
                case INSTALLATION_CHOICE_DOWNLOAD:
                    DownloadJRE();
                    break;
            }
        }
    }
    return false;
}
