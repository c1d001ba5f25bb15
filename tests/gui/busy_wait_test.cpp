// RunAndWait inside a real GUI application: while the started program runs, the busy cursor
// is shown and the launcher's windows are disabled; once it has ended, both are as before.
// The test program brings up an Xvfb server of its own (Xvfb picks a free display and
// reports it through -displayfd), so it runs beside other tests without seeing their windows.

#include "platform/process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace
{

using Clock = std::chrono::steady_clock;

// An Xvfb server for this process alone, ended with it (also when the process dies).
class PrivateDisplay
{
public:
    ~PrivateDisplay()
    {
        if ( m_pid > 0 )
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts the server and points DISPLAY at it; false when it did not come up.
    bool Start()
    {
        int ready[2];
        if ( pipe(ready) != 0 )
            return false;
        const pid_t parent = getpid();
        m_pid = fork();
        if ( m_pid == 0 )
        {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if ( getppid() != parent )
                _exit(127);
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp",
                   "-screen", "0", "800x600x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        if ( m_pid < 0 )
        {
            close(ready[0]);
            return false;
        }

        // Xvfb writes the display number and a line end once it accepts connections.
        std::string number;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        pollfd input = { ready[0], POLLIN, 0 };
        char c = 0;
        while ( Clock::now() < deadline && poll(&input, 1, 200) >= 0 )
        {
            if ( !(input.revents & (POLLIN | POLLHUP)) )
                continue;
            if ( read(ready[0], &c, 1) != 1 || c == '\n' )
                break;
            number += c;
        }
        close(ready[0]);
        if ( number.empty() || c != '\n' )
            return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

private:
    pid_t m_pid = 0;
};

bool Exists(const std::string& name)
{
    return access(name.c_str(), F_OK) == 0;
}

// Lets the toolkit handle its events until the condition holds or a minute has passed.
bool WaitUntil(const std::function<bool()>& condition)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while ( !condition() )
    {
        if ( Clock::now() > deadline )
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

} // anonymous namespace

TEST(RunAndWaitInGuiTest, BusyAndWindowsDisabledWhileTheProgramRuns)
{
    char pattern[] = "/tmp/gui_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string started = dir + "/started";
    const std::string release = dir + "/release";

    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "launcher window");
    wxFrame* disabledWindow = new wxFrame(nullptr, wxID_ANY, "already disabled");
    window->Show();
    disabledWindow->Show();
    disabledWindow->Disable();

    // The program says that it runs, then waits until the test releases it (giving up after
    // 90 seconds, so that a wait that never lets the test in still ends).
    const std::string script =
        ": > \"$0/started\"; i=0; "
        "while [ ! -e \"$0/release\" ]; do "
        "[ $i -lt 900 ] || exit 99; i=$((i + 1)); sleep 0.1; done; "
        "exit 3";

    // Looks from inside the wait's event loop, once the program runs, until it sees the
    // busy cursor and both windows disabled or its deadline passes; then releases the program.
    bool busy = false, windowDisabled = false, otherDisabled = false, released = false;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    wxTimer sampler;
    sampler.Bind(wxEVT_TIMER, [&](wxTimerEvent&)
    {
        if ( released )
            return;
        if ( Exists(started) )
        {
            busy = wxIsBusy();
            windowDisabled = !window->IsEnabled();
            otherDisabled = !disabledWindow->IsEnabled();
        }
        if ( (busy && windowDisabled && otherDisabled) || Clock::now() > deadline )
        {
            std::ofstream(release.c_str()).close();
            released = true;
        }
    });
    sampler.Start(20);
    const int status = RunAndWait({ "/bin/sh", "-c", script, dir });
    sampler.Stop();

    EXPECT_TRUE(busy) << "no busy cursor while the program ran";
    EXPECT_TRUE(windowDisabled) << "the window stayed enabled while the program ran";
    EXPECT_TRUE(otherDisabled)
        << "the already disabled window was enabled while the program ran";
    EXPECT_EQ(status, 3);

    EXPECT_TRUE(WaitUntil([&] { return !wxIsBusy(); })) << "still busy after the wait";
    EXPECT_TRUE(WaitUntil([&] { return window->IsEnabled(); }))
        << "the window stayed disabled after the wait";
    EXPECT_FALSE(disabledWindow->IsEnabled()) << "the wait enabled a window disabled before it";

    window->Destroy();
    disabledWindow->Destroy();
    std::remove(started.c_str());
    std::remove(release.c_str());
    rmdir(dir.c_str());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    PrivateDisplay display;
    if ( !display.Start() )
    {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // No accessibility bus here; GTK would look for one on the session bus.
    setenv("NO_AT_BRIDGE", "1", 1);

    // The toolkit gets the program name alone, as in the launcher itself.
    char* toolkitArguments[] = { argv[0], nullptr };
    int toolkitArgumentCount = 1;
    wxApp::SetInstance(new wxApp);
    if ( !wxEntryStart(toolkitArgumentCount, toolkitArguments) )
        return 1;
    // A failed toolkit assertion fails the test instead of opening a dialog that waits forever.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&,
                          const wxString& condition, const wxString& message)
    {
        ADD_FAILURE_AT(file.utf8_str(), line) << condition << " " << message;
    });

    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
