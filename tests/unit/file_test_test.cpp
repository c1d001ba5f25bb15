/*
 * Checks that IsExistingFile accepts any existing entry except a directory, following symbolic
 * links. The test builds a temporary directory with a file, a file literally named "*", a
 * directory, links to each and to nothing, and a FIFO. It then asks about absolute, relative and
 * odd names from inside that directory.
 */
#include "platform/file_test.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/unit/temp_dir.h"

TEST(IsExistingFileTest, AnyEntryButADirectory)
{
    const TempDir folder("file_test_test");
    const std::string& dir = folder.Path();
    std::ofstream(dir + "/installer.jar") << "jar";
    std::ofstream(dir + "/*");
    ASSERT_EQ(mkdir((dir + "/folder.jar").c_str(), 0755), 0);
    ASSERT_EQ(symlink("installer.jar", (dir + "/link.jar").c_str()), 0);
    ASSERT_EQ(symlink("folder.jar", (dir + "/dirlink.jar").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir + "/dangling.jar").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // Relative cases resolve against the working directory, so the test moves into the fixture and
    // changes back at the end.
    ASSERT_EQ(chdir(dir.c_str()), 0);

    const struct
    {
        std::string name;
        bool exists;
    } cases[] =
    {
        { dir + "/installer.jar", true },
        { "installer.jar", true },              // relative to the working directory
        { "./installer.jar", true },
        { "link.jar", true },
        { "fifo", true },
        { "*", true },                          // taken literally
        { "*.jar", false },
        { "folder.jar", false },
        { "dirlink.jar", false },
        { "dangling.jar", false },
        { "missing.jar", false },
        { "", false },
        { std::string("installer.jar\0x", 15), false },
    };
    for ( const auto& c : cases )
        EXPECT_EQ(IsExistingFile(c.name), c.exists) << c.name;

    EXPECT_EQ(chdir(previous), 0);
}
