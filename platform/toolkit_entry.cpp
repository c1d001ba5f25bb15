// The program's entry point. It does what the toolkit's own main() would do, with these
// differences:
// - standard input, output and error are opened on the null device when the launcher was
//   started without them, and memory running out ends the run with status 1 instead of an
//   abort (see platform/standard_streams.h and platform/allocation_failure.h);
// - the environment is saved before the toolkit starts, since wxGTK changes it (see
//   platform/environment.h);
// - the toolkit (and through it GTK) is handed the program name alone, so that no
//   argument, GTK's own options such as --display included, changes anything;
// - when OnInit returns false, wxEntry() would skip OnExit and return -1; here OnExit is
//   called, the log messages still held are shown while the application object still
//   exists (their captions come from its name), and the status is that of OnExit.

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/allocation_failure.h"
#include "platform/environment.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv)
{
    char programName[] = "launcher";
    char* toolkitArguments[] = { argc > 0 ? argv[0] : programName, NULL };
    int toolkitArgumentCount = 1;

    // Before the toolkit opens anything.
    OpenClosedStandardStreams();
    InstallAllocationFailureExit();

    // Before the toolkit adds to the process environment.
    SaveStartupEnvironment();

    // Creates the application object through the factory and sets up GTK.
    if ( !wxEntryStart(toolkitArgumentCount, toolkitArguments) )
        return 1;

    int status;
    if ( wxTheApp->CallOnInit() )
    {
        status = wxTheApp->OnRun();
        wxTheApp->OnExit();
    }
    else
    {
        status = wxTheApp->OnExit();
    }
    wxLog::FlushActive();

    // Deletes the application object and shuts the toolkit down.
    wxEntryCleanup();
    return status;
}
