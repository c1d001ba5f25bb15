/*
 * Tests FindJavaExecutable, which takes the JRE home from a registry text file named by
 * LAUNCHER_REGISTRY, falls back to JAVA_HOME, and appends "/bin/java". Each case writes that file
 * into a temporary folder and sets or unsets both variables only for the case's span through
 * ScopedVariable. It then runs the search under a CapturingLog and compares the returned flag, the
 * path and every logged message. The cases cover the registry winning over JAVA_HOME, the refused
 * version "1.1", files that cannot be read, hex(2) expansion, and error messages that show key
 * names as UTF-8 text.
 */
#include "launcher/jre_search.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bytes.h"
#include "platform/registry_key.h"
#include "tests/unit/capturing_log.h"
#include "tests/unit/temp_dir.h"

namespace
{

// Sets an environment variable (or unsets it, for nullptr) for its lifetime.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        // The text is copied into m_oldValue before setenv, because the pointer getenv returned
        // may not outlive that change.
        const char* old = std::getenv(name);
        m_hadValue = old != nullptr;
        if ( old )
            m_oldValue = old;
        if ( value )
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        // A variable that was absent is unset again rather than set to empty, since an empty
        // JAVA_HOME is a case of its own and yields "/bin/java".
        if ( m_hadValue )
            setenv(m_name.c_str(), m_oldValue.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_oldValue;
    // Tells an unset variable from one set to the empty string.
    bool m_hadValue;
};

// Header of the key whose CurrentVersion value names the version subkey holding JavaHome.
const char kJreKey[] = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment]\n";
// Every expected registry failure message ends in this text, whether a key or a value is missing.
const char kReadError[] = " (error 2: No such file or directory)";

std::string RegistryText(const std::string& body)
{
    // Without this first line the file has no keys at all, as the case "not a registry file"
    // shows.
    return "Windows Registry Editor Version 5.00\n\n" + body;
}

// hex(2) data for an ASCII text: UTF-16LE with its terminating zero.
std::string ExpandableData(const std::string& text)
{
    std::string data = "hex(2):";
    char byte[8];
    for ( char c : text )
    {
        // Each ASCII byte becomes one UTF-16LE unit with a zero high byte, so "%J" gives
        // "hex(2):25,00,4a,00," before the terminator.
        std::snprintf(byte, sizeof(byte), "%02x,00,", static_cast<unsigned char>(c));
        data += byte;
    }
    // The final "00,00" is the terminating UTF-16 zero.
    return data + "00,00";
}

struct SearchCase
{
    const char* name;
    const char* registry;       // nullptr: LAUNCHER_REGISTRY unset
    const char* javaHome;       // nullptr: JAVA_HOME unset
    // The value FindJavaExecutable must return.
    bool found;
    // Compared only when found is true; otherwise the output must keep its sentinel.
    std::string path;
    // The exact messages expected, in order; empty means nothing may be logged.
    std::vector<std::string> log;
};

class JreSearchTest : public ::testing::Test
{
protected:
    void Check(const SearchCase& c)
    {
        SCOPED_TRACE(c.name);
        const std::string fileName = m_dir + "/registry.reg";
        // Every case rewrites the same file name; a case without a registry unsets the variable,
        // so a file left by an earlier case is never read.
        if ( c.registry )
            std::ofstream(fileName, std::ios::binary) << c.registry;
        ScopedVariable registry("LAUNCHER_REGISTRY", c.registry ? fileName.c_str() : nullptr);
        ScopedVariable javaHome("JAVA_HOME", c.javaHome);
        CapturingLog log;

        // The sentinel proves that a failed search leaves its output argument unchanged.
        wxString path = "untouched";
        EXPECT_EQ(FindJavaExecutable(path), c.found);
        EXPECT_EQ(ToBytes(path), c.found ? c.path : std::string("untouched"));
        EXPECT_EQ(log.entries, c.log);
        // Every message the search logs must be at error level.
        for ( wxLogLevel level : log.levels )
            EXPECT_EQ(level, wxLOG_Error);
    }

    const TempDir m_folder{"jre_search_test"};
    // Members are initialized in declaration order, so m_folder exists before its Path is read
    // here.
    const std::string m_dir = m_folder.Path();
};

} // anonymous namespace

TEST_F(JreSearchTest, RegistryThenJavaHome)
{
    // The space in "/opt/jre 1.8" shows that JavaHome is taken whole.
    const std::string version18 = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=\"1.8\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8]\n"
        "\"JavaHome\"=\"/opt/jre 1.8\"\n");
    // CurrentVersion "1.1" is refused, so the JavaHome under it must never be used.
    const std::string version11 = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=\"1.1\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.1]\n"
        "\"JavaHome\"=\"/opt/jre11\"\n");

    // An empty JAVA_HOME still counts as set, and JAVA_HOME is joined as written, so a trailing
    // slash doubles. A refused 1.1 registry falls back to JAVA_HOME silently, and without
    // JAVA_HOME it fails with no log entry.
    const SearchCase cases[] =
    {
        { "nothing at all", nullptr, nullptr, false, "", {} },
        { "not a registry file", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft]\n", nullptr,
          false, "", {} },
        { "JAVA_HOME only", nullptr, "/usr/lib/jvm/jre", true, "/usr/lib/jvm/jre/bin/java", {} },
        { "JAVA_HOME empty", nullptr, "", true, "/bin/java", {} },
        { "JAVA_HOME taken as written", nullptr, "/opt/\"my\" jr\xC3\xA9/", true,
          "/opt/\"my\" jr\xC3\xA9//bin/java", {} },
        { "registry wins", version18.c_str(), "/usr/lib/jvm/jre", true,
          "/opt/jre 1.8/bin/java", {} },
        { "1.1 passed over", version11.c_str(), "/usr/lib/jvm/jre", true,
          "/usr/lib/jvm/jre/bin/java", {} },
        { "1.1 passed over, no JAVA_HOME", version11.c_str(), nullptr, false, "", {} },
    };
    for ( const SearchCase& c : cases )
        Check(c);

}

TEST_F(JreSearchTest, RegistryFileThatCannotBeReadHasNoKeys)
{
    // None of these may hang, read for ever or throw: each is a registry without keys, and
    // JAVA_HOME decides, without a word in the log.
    const std::string fifo = m_dir + "/fifo";
    // A FIFO with no writer would block a plain open for reading, so the search must not wait on
    // it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A missing file, a directory, a FIFO, a device that never ends, and a file whose reads fail.
    const std::string names[] =
        { m_dir + "/missing.reg", m_dir, fifo, "/dev/zero", "/proc/self/mem" };
    for ( const std::string& name : names )
    {
        SCOPED_TRACE(name);
        ScopedVariable registry("LAUNCHER_REGISTRY", name.c_str());
        ScopedVariable javaHome("JAVA_HOME", "/opt/jre");
        CapturingLog log;
        wxString path;
        EXPECT_TRUE(FindJavaExecutable(path));
        EXPECT_EQ(ToBytes(path), "/opt/jre/bin/java");
        EXPECT_TRUE(log.entries.empty());
    }
}

TEST_F(JreSearchTest, KeysReadTheRegistryAsItWasLoaded)
{
    const std::string fileName = m_dir + "/registry.reg";
    std::ofstream(fileName, std::ios::binary) << RegistryText(std::string(kJreKey) +
                                                          "\"CurrentVersion\"=\"1.8\"\n");
    ScopedVariable variable("LAUNCHER_REGISTRY", fileName.c_str());
    // The registry is read when constructed; removing the file afterwards shows that keys answer
    // from the loaded contents, not from the file.
    const Registry registry;
    std::remove(fileName.c_str());

    // The trailing backslash in the key name is accepted.
    RegistryKey key(registry, "HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\");
    wxString version;
    EXPECT_TRUE(key.Exists());
    EXPECT_TRUE(key.QueryValue("CurrentVersion", version));
    EXPECT_EQ(version, "1.8");
}

TEST_F(JreSearchTest, VersionTexts)
{
    // CurrentVersion and the key that holds JavaHome; only the exact text "1.1" is refused.
    const struct
    {
        const char* currentVersion;
        const char* versionKey;
    } cases[] =
    {
        { "\"1.1.8\"", "\\1.1.8" },
        { "\"1.10\"", "\\1.10" },
        { "\"1.1 \"", "\\1.1 " },
        { "\"\"", "" },                             // the JRE key itself
        { "\"1.8\\\\\"", "\\1.8" },                 // one trailing backslash is dropped
        { "\"jre-17\"", "\\JRE-17" },               // key names match without regard to case
    };
    for ( const auto& c : cases )
    {
        const std::string registry = RegistryText(std::string(kJreKey) +
            "\"CurrentVersion\"=" + c.currentVersion + "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment" +
            c.versionKey + "]\n"
            "\"JavaHome\"=\"/opt/found\"\n");
        // JAVA_HOME is set in each case, so finding "/opt/found" proves that the registry version
        // key was chosen and not refused.
        Check({ c.currentVersion, registry.c_str(), "/usr/lib/jvm/jre", true,
                "/opt/found/bin/java", {} });
    }
}

TEST_F(JreSearchTest, ExpandableValuesAreExpanded)
{
    ScopedVariable base("JRE_TEST_BASE", "/opt/java");
    ScopedVariable old("JRE_TEST_OLD", "1.1");
    ScopedVariable current("JRE_TEST_CURRENT", "9");

    // CurrentVersion expands to "9", which selects the key "\9". The unset reference in JavaHome
    // stays as written.
    const std::string expanded = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=" + ExpandableData("%JRE_TEST_CURRENT%") + "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\9]\n"
        "\"JavaHome\"=" + ExpandableData("%JRE_TEST_BASE%/jre%JRE_TEST_UNSET%") + "\n");
    Check({ "expanded", expanded.c_str(), nullptr, true,
            "/opt/java/jre%JRE_TEST_UNSET%/bin/java", {} });

    // The comparison with "1.1" sees the expanded text.
    const std::string refused = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=" + ExpandableData("%JRE_TEST_OLD%") + "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.1]\n"
        "\"JavaHome\"=\"/opt/jre11\"\n");
    // JRE_TEST_OLD expands to "1.1", so the registry is refused and JAVA_HOME decides.
    Check({ "refused after expansion", refused.c_str(), "/usr/lib/jvm/jre", true,
            "/usr/lib/jvm/jre/bin/java", {} });

    // A plain string is not expanded.
    const std::string plain = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=\"%JRE_TEST_OLD%\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\%JRE_TEST_OLD%]\n"
        "\"JavaHome\"=\"%JRE_TEST_BASE%\"\n");
    // A plain string keeps its percent signs both in the version key name and in JavaHome.
    Check({ "plain", plain.c_str(), nullptr, true, "%JRE_TEST_BASE%/bin/java", {} });
}

TEST_F(JreSearchTest, RegistryFailuresAreLoggedAndFallBackToJavaHome)
{
    // CurrentVersion names 1.8 while only 1.7 exists. The search logs the failed open and then
    // still tries JavaHome, giving two messages.
    const std::string noVersionKey = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=\"1.8\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.7]\n"
        "\"JavaHome\"=\"/opt/jre7\"\n");
    // With no CurrentVersion only one message is logged, and the empty JAVA_HOME then yields
    // "/bin/java".
    const std::string noCurrentVersion = RegistryText(std::string(kJreKey) +
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8]\n"
        "\"JavaHome\"=\"/opt/jre\"\n");
    // JavaHomeX is a different value name, so JavaHome is missing.
    const std::string noJavaHome = RegistryText(std::string(kJreKey) +
        "\"CurrentVersion\"=\"1.8\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8]\n"
        "\"JavaHomeX\"=\"/opt/jre\"\n");

    // Messages name the root as HKLM, whatever spelling the file uses.
    const std::string jreKeyName = "HKLM\\SOFTWARE\\JavaSoft\\Java Runtime Environment";
    // Registry failures are logged even when JAVA_HOME then succeeds.
    const SearchCase cases[] =
    {
        { "version key missing", noVersionKey.c_str(), nullptr, false, "",
          { "Can't open registry key '" + jreKeyName + "\\1.8'" + kReadError,
            "Can't read value of '" + jreKeyName + "\\1.8\\JavaHome'" + kReadError } },
        { "version key missing, JAVA_HOME", noVersionKey.c_str(), "/usr/lib/jvm/jre", true,
          "/usr/lib/jvm/jre/bin/java",
          { "Can't open registry key '" + jreKeyName + "\\1.8'" + kReadError,
            "Can't read value of '" + jreKeyName + "\\1.8\\JavaHome'" + kReadError } },
        { "CurrentVersion missing", noCurrentVersion.c_str(), "", true, "/bin/java",
          { "Can't read value of '" + jreKeyName + "\\CurrentVersion'" + kReadError } },
        { "JavaHome missing", noJavaHome.c_str(), nullptr, false, "",
          { "Can't read value of '" + jreKeyName + "\\1.8\\JavaHome'" + kReadError } },
    };
    for ( const SearchCase& c : cases )
        Check(c);

    // Names in the messages are shown as text, not as bytes: a version "1.8-\u00FC" from a
    // UTF-8 or a UTF-16 file, and a byte that is not UTF-8.
    std::string utf16 = "\xFF\xFE";
    for ( const char c : RegistryText(std::string(kJreKey) + "\"CurrentVersion\"=\"1.8-#\"\n") )
    {
        // Each byte becomes one UTF-16LE unit, and '#' becomes 0xFC, that is U+00FC, after the FF
        // FE byte order mark.
        utf16 += c == '#' ? '\xFC' : c;
        utf16 += '\0';
    }
    // U+00FC shown as its UTF-8 bytes C3 BC, whether the file was UTF-8 or UTF-16.
    const std::string shown = "Can't open registry key '" + jreKeyName + "\\1.8-\xC3\xBC'" +
                              kReadError;
    // A lone 0xFC byte is not UTF-8, so it is shown as the escape text "\xFC".
    const std::string escaped = "Can't open registry key '" + jreKeyName + "\\1.8-\\xFC'" +
                                kReadError;
    const struct
    {
        std::string registry;
        std::string message;
    } named[] =
    {
        { RegistryText(std::string(kJreKey) + "\"CurrentVersion\"=\"1.8-\xC3\xBC\"\n"), shown },
        { utf16, shown },
        { RegistryText(std::string(kJreKey) + "\"CurrentVersion\"=\"1.8-\xFC\"\n"), escaped },
    };
    for ( const auto& c : named )
    {
        CapturingLog log;
        const std::string fileName = m_dir + "/registry.reg";
        std::ofstream(fileName, std::ios::binary) << c.registry;
        ScopedVariable variable("LAUNCHER_REGISTRY", fileName.c_str());
        // JAVA_HOME is unset so the search fails and only the registry messages appear.
        ScopedVariable javaHome("JAVA_HOME", nullptr);
        wxString path;
        EXPECT_FALSE(FindJavaExecutable(path));
        // The open failure is followed by the JavaHome read failure; only the first message
        // carries the name under test.
        ASSERT_EQ(log.entries.size(), 2u);
        EXPECT_EQ(log.entries[0], c.message);
    }
}
