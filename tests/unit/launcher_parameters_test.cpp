// Reading jar, jre and download from the two places: the
// top level, then the group win32 over it, each returned value expanded exactly once.

#include "launcher/launcher_parameters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

const char* FakeEnvironment(const std::string& name)
{
    static const std::map<std::string, std::string> variables = {
        { "HOME", "/home/tester" },
        { "AGAIN", "$HOME" },
        { "EMPTY", "" },
    };
    const auto found = variables.find(name);
    // The pointer refers into a static map and stays valid after the call.
    return found == variables.end() ? nullptr : found->second.c_str();
}

struct ParametersCase
{
    const char* title;
    const char* text;
    const char* jar;
    const char* jre;
    const char* download;
};

// Lets gtest print a failing case by its title.
std::ostream& operator<<(std::ostream& stream, const ParametersCase& c)
{
    return stream << c.title;
}

// "Win32BeforeTopLevelInFile" shows that win32 wins wherever it stands and that "[]" returns to
// the top level. Only the exact group win32 counts, not win32/sub. In the text, "\\$HOME" yields a
// literal "$HOME", and $AGAIN yields "$HOME" without being expanded again.
const ParametersCase PARAMETERS_CASES[] = {
    { "NothingGiven", "", "", "", "" },
    { "TopLevelOnly", "jar=a.jar\njre=j.exe\ndownload=http://d", "a.jar", "j.exe", "http://d" },
    { "Win32Only", "[win32]\njar=w.jar\njre=wj.exe\ndownload=http://w",
      "w.jar", "wj.exe", "http://w" },
    { "Win32OverridesEachKeyItGives", "jar=a.jar\njre=j.exe\ndownload=http://d\n[win32]\njre=w",
      "a.jar", "w", "http://d" },
    { "Win32EmptyValueOverrides", "jar=a.jar\njre=j.exe\ndownload=http://d\n[win32]\njre=\n"
      "download=", "a.jar", "", "" },
    { "Win32BeforeTopLevelInFile", "[win32]\njar=w.jar\n[]\njar=a.jar\njre=j", "w.jar", "j", "" },
    { "OtherGroupsIgnored", "[win64]\njar=x\n[win32/sub]\njre=y\n[w]\ndownload=z", "", "", "" },
    { "ExpandedOnceAtTopLevel", "jar=\\\\$HOME\njre=$AGAIN", "$HOME", "$HOME", "" },
    { "ExpandedOnceInWin32", "[win32]\njar=\\\\$HOME\njre=$AGAIN", "$HOME", "$HOME", "" },
    { "TopLevelExpandedOnceUnderWin32", "jar=\\\\$HOME\n[win32]\njre=x", "$HOME", "x", "" },
    { "OverriddenValueNotExpandedFromTop", "jar=$AGAIN\n[win32]\njar=%HOME%/w.jar",
      "/home/tester/w.jar", "", "" },
    { "EmptyAfterExpansion", "jar=$EMPTY\ndownload=%EMPTY%", "", "", "" },
};

class ParametersTest : public ::testing::TestWithParam<ParametersCase>
{
};

TEST_P(ParametersTest, ReadsTopLevelThenWin32)
{
    const ParametersCase& c = GetParam();
    std::vector<IniDiagnostic> diagnostics;
    // Diagnostics are collected but not checked here.
    const IniDocument document = ParseIni(c.text, diagnostics);

    const LauncherParameters parameters = ReadLauncherParameters(document, FakeEnvironment);
    EXPECT_EQ(parameters.jar, c.jar);
    EXPECT_EQ(parameters.jre, c.jre);
    EXPECT_EQ(parameters.download, c.download);
}

INSTANTIATE_TEST_SUITE_P(LauncherIni, ParametersTest, ::testing::ValuesIn(PARAMETERS_CASES),
                         [](const ::testing::TestParamInfo<ParametersCase>& info) {
                             // gtest accepts only letters, digits and underscores in test names,
                             // so each title must keep to those.
                             return std::string(info.param.title);
                         });

TEST(LauncherParameters, EmptyDocument)
{
    // A default document has no groups at all, and every parameter stays empty.
    const LauncherParameters parameters = ReadLauncherParameters(IniDocument(), FakeEnvironment);
    EXPECT_EQ(parameters.jar, "");
    EXPECT_EQ(parameters.jre, "");
    EXPECT_EQ(parameters.download, "");
}

} // anonymous namespace
