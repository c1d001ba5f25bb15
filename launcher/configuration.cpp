#include "launcher/launcher_app.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/log.h>

#include "launcher/env_expansion.h"
#include "launcher/ini_reader.h"
#include "launcher/launcher_parameters.h"
#include "platform/bytes.h"
#include "platform/log_text.h"

namespace
{

const char CONFIGURATION_FILE[] = "launcher.ini";

// Reads the whole file as bytes. False, with errno set, when it can't be opened or read;
// a directory of that name counts as a file that can't be opened.
bool ReadWholeFile(const char* name, std::string& contents)
{
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if ( fd < 0 )
        return false;

    struct stat status;
    if ( fstat(fd, &status) != 0 || S_ISDIR(status.st_mode) )
    {
        close(fd);
        errno = EISDIR;
        return false;
    }

    contents.clear();
    char buffer[65536];
    for ( ;; )
    {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if ( count == 0 )
            break;
        if ( count < 0 )
        {
            if ( errno == EINTR )
                continue;
            const int readError = errno;
            close(fd);
            errno = readError;
            return false;
        }
        contents.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
    return true;
}

void LogDiagnostics(const std::vector<IniDiagnostic>& diagnostics)
{
    for ( size_t n = 0; n < diagnostics.size(); ++n )
    {
        const IniDiagnostic& diagnostic = diagnostics[n];
        const wxString text = wxString::Format("%s(%zu): %s", CONFIGURATION_FILE,
                                               diagnostic.line,
                                               FromBytes(diagnostic.text));
        if ( diagnostic.level == IniDiagnostic::Error )
            wxLogError("%s", text);
        else
            wxLogWarning("%s", text);
    }
}

} // anonymous namespace

void LauncherApp::LoadConfiguration()
{
    std::string contents;
    if ( !ReadWholeFile(CONFIGURATION_FILE, contents) )
    {
        wxLogSysError("%s", FillIn(_("can't open file '%s'"), CONFIGURATION_FILE));
        FatalError(_("The configuration file could not be found."));
    }

    std::vector<IniDiagnostic> diagnostics;
    const IniDocument document = ParseIni(contents, diagnostics);
    LogDiagnostics(diagnostics);

    const LauncherParameters parameters = ReadLauncherParameters(document,
                                                                 ProcessEnvironment());
    m_parameters["jar"] = FromBytes(parameters.jar);
    m_parameters["jre"] = FromBytes(parameters.jre);
    m_parameters["download"] = FromBytes(parameters.download);

    if ( m_parameters["jar"].empty() )
        FatalError(_("The configuration file is broken."));
}
