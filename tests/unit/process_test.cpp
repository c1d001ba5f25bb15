// RunAndWait runs a local toolkit event loop while it waits. On GTK that loop is GLib's main
// loop, which needs no display; the busy cursor does, and RunAndWait shows it only when a
// GUI application exists, so these tests run without one and without a display.

#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/unit/capturing_log.h"
#include "tests/unit/temp_dir.h"

namespace
{

std::string ReadFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const std::string& text, mode_t mode)
{
    std::ofstream(name, std::ios::binary) << text;
    chmod(name.c_str(), mode);
}

bool WaitForFile(const std::string& name, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while ( std::chrono::steady_clock::now() < end )
    {
        if ( access(name.c_str(), F_OK) == 0 )
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records its arguments (each ended by a zero byte) and its working directory into
        // files named by RECORD, which it finds in the environment it inherited.
        m_recorder = m_dir + "/record args";
        WriteFile(m_recorder,
                  "#!/bin/sh\n"
                  "pwd -P > \"$RECORD.cwd\"\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$RECORD.args\"\n",
                  0755);
        setenv("RECORD", (m_dir + "/out").c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("RECORD");
    }

    std::vector<std::string> RecordedArguments() const
    {
        const std::string recorded = ReadFile(m_dir + "/out.args");
        std::vector<std::string> arguments;
        std::string::size_type begin = 0;
        for ( std::string::size_type end; (end = recorded.find('\0', begin)) != std::string::npos;
              begin = end + 1 )
            arguments.push_back(recorded.substr(begin, end - begin));
        return arguments;
    }

    const TempDir m_folder{"process_test"};
    const std::string m_dir = m_folder.Path();
    std::string m_recorder;
};

} // anonymous namespace

TEST_F(ProcessTest, RunAndWaitReturnsTheExitStatus)
{
    const struct
    {
        const char* script;
        int result;
    } cases[] =
    {
        { "exit 0", 0 },
        { "exit 1", 1 },
        { "exit 255", 255 },
        { "kill -KILL $$", -1 },
        { "kill -TERM $$", -1 },
        { "sleep 0.2; exit 7", 7 },
    };
    for ( const auto& c : cases )
    {
        CapturingLog log;
        EXPECT_EQ(RunAndWait({ "/bin/sh", "-c", c.script }), c.result) << c.script;
        EXPECT_TRUE(log.entries.empty()) << c.script;
    }

    // A child that is gone before the wait begins.
    EXPECT_EQ(RunAndWait({ "/bin/true" }), 0);
}

TEST_F(ProcessTest, RunAndWaitPassesArgumentsByteForByte)
{
    const std::vector<std::string> arguments =
    {
        m_recorder,
        "-jar",
        "/opt/my installer.jar",
        "\"double\" 'single'",
        "$HOME ${PATH} %JAVA_HOME%",
        "a;b && c | d > e",
        "`id` $(id)",
        "back\\slash\\",
        "*",
        "",
        "jr\xC3\xA9 \xFF\x80",
        "line\nbreak\ttab",
    };
    ASSERT_EQ(RunAndWait(arguments), 0);
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

TEST_F(ProcessTest, RunAndWaitRunsInTheWorkingDirectory)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    char resolved[4096];
    ASSERT_NE(realpath(m_dir.c_str(), resolved), nullptr);
    const std::string workDir = std::string(resolved) + "/work dir";
    ASSERT_EQ(mkdir(workDir.c_str(), 0755), 0);
    ASSERT_EQ(chdir(workDir.c_str()), 0);

    const int result = RunAndWait({ m_recorder });
    EXPECT_EQ(chdir(previous), 0);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ReadFile(m_dir + "/out.cwd"), workDir + "\n");
}

TEST_F(ProcessTest, RunAndWaitKeepsEventsFlowing)
{
    // The program ends once a timer of the event loop has left a file behind (or gives up
    // after a minute with status 1): it can only end with 0 when events flow while it runs.
    // A timer that has not fired when the test ends, which is the fault looked for, is
    // removed then: it must not fire later with a name that no longer exists.
    struct Timer
    {
        std::string fired;
        guint source = 0;

        ~Timer()
        {
            if ( source )
                g_source_remove(source);
        }
    } timer{ m_dir + "/fired" };
    timer.source = g_timeout_add(50, [](gpointer data) -> gboolean
                                     {
                                         Timer& timer = *static_cast<Timer*>(data);
                                         std::ofstream(timer.fired).close();
                                         timer.source = 0;
                                         return G_SOURCE_REMOVE;
                                     }, &timer);
    EXPECT_EQ(RunAndWait({ "/bin/sh", "-c",
                           "i=0; while [ ! -e \"$0\" ]; do "
                           "[ $i -lt 1200 ] || exit 1; i=$((i + 1)); sleep 0.05; done",
                           timer.fired }), 0);
}

TEST_F(ProcessTest, FailedStarts)
{
    WriteFile(m_dir + "/not-executable", "#!/bin/sh\nexit 0\n", 0644);
    WriteFile(m_dir + "/no-interpreter", "exit 0\n", 0755);

    const struct
    {
        std::string program;
        int error;
    } cases[] =
    {
        { m_dir + "/missing", ENOENT },
        { m_dir + "/not-executable", EACCES },
        { m_dir, EACCES },
        { m_dir + "/no-interpreter", ENOEXEC },
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.program);
        const std::string reason =
            " (error " + std::to_string(c.error) + ": " + std::strerror(c.error) + ")";

        CapturingLog log;
        EXPECT_EQ(RunAndWait({ c.program, "-jar", "a b.jar" }), -1);
        EXPECT_EQ(StartDetached({ c.program, "x" }), 0);
        EXPECT_EQ(log.entries, std::vector<std::string>({
            "Execution of command '" + c.program + " -jar a b.jar' failed" + reason,
            "Execution of command '" + c.program + " x' failed" + reason }));
    }

    // RunAndWait takes the name as a path, without a search through PATH.
    CapturingLog log;
    EXPECT_EQ(RunAndWait({ "sh", "-c", "exit 0" }), -1);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(ProcessTest, StartDetachedFindsTheProgramThroughPath)
{
    CapturingLog log;
    const long pid = StartDetached({ "sh", "-c", "exit 3" });
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(static_cast<pid_t>(pid), &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);

    EXPECT_EQ(StartDetached({ "no-such-program-for-the-launcher-test" }), 0);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(ProcessTest, StartDetachedWithoutProgramStartsNothingAndSaysNothing)
{
    CapturingLog log;
    EXPECT_EQ(StartDetached({}), 0);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ProcessTest, DetachedProgramOutlivesItsStarter)
{
    // The program writes its marker once the test lets it, after the starter has ended.
    const std::string marker = m_dir + "/marker";
    const std::string release = m_dir + "/release";
    const std::vector<std::string> arguments =
    {
        "/bin/sh", "-c",
        "i=0; while [ ! -e \"$1\" ]; do [ $i -lt 1200 ] || exit 1; i=$((i + 1)); sleep 0.05; done; "
        "echo done > \"$0\"",
        marker, release,
    };

    // A stand-in for the launcher: starts the program and ends at once.
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if ( starter == 0 )
    {
        const long pid = StartDetached(arguments);
        _exit(pid > 0 && getsid(static_cast<pid_t>(pid)) == pid ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ(waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not started, or not in a session of its own";

    std::ofstream(release.c_str()).close();
    EXPECT_TRUE(WaitForFile(marker, std::chrono::seconds(60)));
}

TEST_F(ProcessTest, StartedProgramsGetTheDefaultSigpipeAction)
{
    // The toolkit leaves SIGPIPE ignored in the launcher; a started program must not inherit
    // that, or a pipeline in an installer script reports "Broken pipe" instead of ending.
    void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
    const std::string status = m_dir + "/status";
    // Written under another name and then renamed, so that the file is whole once it exists.
    const std::string script =
        "grep '^SigIgn' /proc/$$/status > '" + status + ".part' && mv '" + status + ".part' '" +
        status + "'";

    EXPECT_EQ(RunAndWait({ "/bin/sh", "-c", script }), 0);
    const std::string waited = ReadFile(status);
    std::remove(status.c_str());

    EXPECT_GT(StartDetached({ "/bin/sh", "-c", script }), 0);
    ASSERT_TRUE(WaitForFile(status, std::chrono::seconds(60)));
    const std::string detached = ReadFile(status);
    signal(SIGPIPE, previous);

    for ( const std::string& line : { waited, detached } )
    {
        ASSERT_EQ(line.compare(0, 7, "SigIgn:"), 0) << line;
        const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
        EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << line;
    }
}
