#include "launcher/launcher_app.h"

#include <string>
#include <vector>

#include <wx/log.h>

#include "launcher/env_expansion.h"
#include "launcher/ini_reader.h"
#include "launcher/launcher_parameters.h"
#include "platform/allocation_failure.h"
#include "platform/bytes.h"
#include "platform/file_read.h"
#include "platform/log_text.h"

namespace
{

const char CONFIGURATION_FILE[] = "launcher.ini";

void LogDiagnostics(const std::vector<IniDiagnostic>& diagnostics)
{
    for ( size_t n = 0; n < diagnostics.size(); ++n )
    {
        const IniDiagnostic& diagnostic = diagnostics[n];
        const wxString text = wxString::Format("%s(%zu): %s", CONFIGURATION_FILE,
                                               diagnostic.line,
                                               DisplayText(diagnostic.text));
        if ( diagnostic.level == IniDiagnostic::Error )
            wxLogError("%s", text);
        else
            wxLogWarning("%s", text);
    }
}

// Reads launcher.ini into parameters. Returns 0, or the error number when the file can't be
// opened or read (a directory of that name counts as a file that can't be opened).
// The file's text and the parsed document are let go as soon as they have been used, so
// that a very large value is held as few times as possible.
int ReadParameters(LauncherParameters& parameters)
{
    IniDocument document;
    {
        // A NUL byte ends the text, so nothing after it is read: a device that yields
        // zeros for ever reads as empty.
        std::string contents;
        const int error = ReadFileBytes(CONFIGURATION_FILE, FileKinds::AnyButDirectory, true,
                                        contents);
        if ( error )
            return error;

        std::vector<IniDiagnostic> diagnostics;
        document = ParseIni(contents, diagnostics);
        LogDiagnostics(diagnostics);
    }
    parameters = ReadLauncherParameters(document, ProcessEnvironment());
    return 0;
}

// Turns the bytes into the map value, letting go of them as soon as they are converted.
// wxString has no move operations: swapping keeps a large value from being copied.
void StoreAsText(std::string& bytes, wxString& value)
{
    std::string taken;
    taken.swap(bytes);
    wxString text = FromBytes(taken);
    std::string().swap(taken);
    value.swap(text);
}

} // anonymous namespace

void LauncherApp::LoadConfiguration()
{
    int error = 0;
    // A file too large to hold in memory is a configuration that can't be used.
    const bool fits = RunUnlessOutOfMemory([this, &error]
    {
        LauncherParameters parameters;
        error = ReadParameters(parameters);
        if ( !error )
        {
            StoreAsText(parameters.jar, m_parameters["jar"]);
            StoreAsText(parameters.jre, m_parameters["jre"]);
            StoreAsText(parameters.download, m_parameters["download"]);
        }
    });
    if ( !fits )
        m_parameters.clear();

    if ( error )
    {
        wxLogSysError(error, "%s", FillIn(_("can't open file '%s'"), CONFIGURATION_FILE));
        FatalError(_("The configuration file could not be found."));
    }
    if ( !fits || m_parameters["jar"].empty() )
        FatalError(_("The configuration file is broken."));
}
