#include "platform/process.h"

#include <cerrno>
#include <memory>

#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/log_text.h"

namespace
{

// The command line as a log entry shows it. Only its start can be shown (DisplayText), so
// no more than that is joined: an argument of many megabytes costs nothing here.
wxString CommandLineForLog(const std::vector<std::string>& arguments)
{
    std::string commandLine;
    for ( const std::string& argument : arguments )
    {
        if ( commandLine.size() > DISPLAY_TEXT_LIMIT )
            break;
        if ( !commandLine.empty() )
            commandLine += ' ';
        commandLine.append(argument, 0, DISPLAY_TEXT_LIMIT + 1);
    }
    return DisplayText(commandLine);
}

// Starts the program named by arguments[0]. Returns 0 and the process id, or the error
// number. glibc's posix_spawn reports a failed exec itself, so a program that can't be run
// is a failed start here, not a child that ends at once.
int SpawnProcess(const std::vector<std::string>& arguments, bool searchPath,
                 bool newSession, pid_t& pid)
{
    if ( arguments.empty() )
        return ENOENT;

    std::vector<char*> argv;
    for ( const std::string& argument : arguments )
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);

    // The toolkit's start-up leaves SIGPIPE ignored in the launcher, and an ignored signal
    // stays ignored across exec; the started program gets the default action back.
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    sigaddset(&defaultSignals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);

    short flags = POSIX_SPAWN_SETSIGDEF;
    if ( newSession )
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);

    // The environment that the launcher was started with, not the toolkit's additions.
    char* const* environment = StartupEnvironment();
    const int error = searchPath
        ? posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environment)
        : posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environment);

    posix_spawnattr_destroy(&attributes);
    return error;
}

void LogFailedStart(int error, const std::vector<std::string>& arguments)
{
    wxLogSysError(error, "%s",
                  FillIn(_("Execution of command '%s' failed"), CommandLineForLog(arguments)));
}

struct ChildWait
{
    wxGUIEventLoop* loop = nullptr;
    bool ended = false;
    int status = 0;
};

void OnChildEnded(GPid, gint status, gpointer data)
{
    ChildWait* wait = static_cast<ChildWait*>(data);
    wait->status = status;
    wait->ended = true;
    wait->loop->Exit();
}

// Waits for the child's end inside a local event loop, which sleeps until GLib's child
// watch (or any event for the launcher's windows) wakes it. Returns the wait status.
int WaitForEnd(pid_t pid)
{
    // The busy cursor needs a display; without a GUI application the wait runs bare.
    std::unique_ptr<wxBusyCursor> busyCursor;
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if ( app && app->IsGUI() )
        busyCursor.reset(new wxBusyCursor);
    wxWindowDisabler disabler;

    ChildWait wait;
    g_child_watch_add(pid, OnChildEnded, &wait);
    while ( !wait.ended )
    {
        // Should something else end the loop early, a fresh one goes on waiting.
        wxGUIEventLoop loop;
        wait.loop = &loop;
        loop.Run();
    }
    return wait.status;
}

} // anonymous namespace

int RunAndWait(const std::vector<std::string>& arguments)
{
    pid_t pid = 0;
    const int error = SpawnProcess(arguments, false, false, pid);
    if ( error )
    {
        LogFailedStart(error, arguments);
        return -1;
    }

    const int status = WaitForEnd(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long StartDetached(const std::vector<std::string>& arguments)
{
    if ( arguments.empty() )
        return 0;

    // A session of its own, so that the hang-up of the launcher's terminal does not take
    // the started program along once the launcher has gone.
    pid_t pid = 0;
    const int error = SpawnProcess(arguments, true, true, pid);
    if ( error )
    {
        LogFailedStart(error, arguments);
        return 0;
    }
    return pid;
}
