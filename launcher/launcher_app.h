#ifndef LAUNCHER_LAUNCHER_APP_H
#define LAUNCHER_LAUNCHER_APP_H

#include <map>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/string.h>

// The application object: loads launcher.ini, looks for a Java runtime and either runs the
// installer archive with it or offers the ways out of the JRE choice dialog.
class LauncherApp : public wxApp
{
public:
    LauncherApp();
    virtual ~LauncherApp();

    // Runs the whole launcher. Ends the process itself on the found road and on every
    // fatal error; returns false after the choice loop.
    virtual bool OnInit() wxOVERRIDE;

private:
    // Fills the parameter map from launcher.ini; ends the process when the file can't be
    // read or names no installer archive.
    void LoadConfiguration();

    // Looks for an installed JRE; true when one was found, the java executable path then
    // naming its java executable.
    bool SearchJRE();

    // Runs the installer archive with the java executable path and waits for its end;
    // sets the done flag, or ends the process on failure.
    void RunInstaller();

    // The three ways out of the choice dialog.
    void LocateJava();
    void InstallJRE();
    void DownloadJRE();

    // Shows the message in an error box and ends the process with status 1.
    [[noreturn]] void FatalError(const wxString& message);

    // Values hold the bytes of launcher.ini one byte per character (see platform/bytes.h).
    typedef std::map<wxString, wxString> ParameterMap;

    wxString m_javaExecutablePath;
    ParameterMap m_parameters;
    wxLocale m_locale;
    bool m_done;
};

#endif // LAUNCHER_LAUNCHER_APP_H
