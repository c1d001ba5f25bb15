/*
 * Exercises ReadFileBytes and IsReadableRegularFile on a fixture directory holding a 12-byte text
 * with a NUL inside, a directory, a FIFO and a symbolic link to /dev/zero. One table pairs each
 * file with a FileKinds choice, a NUL cut-off and a size limit. Each row expects an errno-style
 * result, the bytes read and the regular-file verdict. A second test reads the FIFO while a
 * descriptor opened by the test keeps a writer present.
 */
#include "platform/file_read.h"

#include <cerrno>
#include <climits>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/unit/temp_dir.h"

namespace
{

class FileReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The explicit length keeps the NUL at index 7: stopAtNul reads only up to it, and a
        // RegularOnly read returns all 12 bytes.
        std::ofstream(m_dir + "/text", std::ios::binary) << std::string("jar = a\0tail", 12);
        ASSERT_EQ(mkdir((m_dir + "/folder").c_str(), 0755), 0);
        ASSERT_EQ(mkfifo((m_dir + "/fifo").c_str(), 0644), 0);
        ASSERT_EQ(symlink("/dev/zero", (m_dir + "/zeros").c_str()), 0);
    }

    const TempDir m_folder{"file_read_test"};
    // Declared after m_folder, so it is initialised only once the directory object exists.
    const std::string m_dir = m_folder.Path();
};

} // anonymous namespace

TEST_F(FileReadTest, EachKindOfFile)
{
    // Stands for no size limit.
    const unsigned long long any = ULLONG_MAX;
    const struct
    {
        const char* name;
        FileKinds kinds;
        bool stopAtNul;
        unsigned long long maxSize;
        int error;
        std::string contents;
        bool regular;           // what IsReadableRegularFile says of it
    } cases[] =
    {
        { "text", FileKinds::RegularOnly, false, any, 0, std::string("jar = a\0tail", 12), true },
        { "text", FileKinds::AnyButDirectory, true, any, 0, "jar = a", true },
        // A regular file larger than allowed is refused by its size, a FIFO never.
        { "text", FileKinds::RegularOnly, false, 12, 0, std::string("jar = a\0tail", 12), true },
        { "text", FileKinds::RegularOnly, false, 11, EFBIG, "", true },
        { "missing", FileKinds::AnyButDirectory, true, any, ENOENT, "", false },
        { "folder", FileKinds::AnyButDirectory, true, any, EISDIR, "", false },
        { "folder", FileKinds::RegularOnly, false, any, EISDIR, "", false },
        // Neither waits for a writer nor reads for ever.
        { "fifo", FileKinds::AnyButDirectory, true, 0, 0, "", false },
        { "fifo", FileKinds::RegularOnly, false, any, EINVAL, "", false },
        { "zeros", FileKinds::AnyButDirectory, true, any, 0, "", false },
        { "zeros", FileKinds::RegularOnly, false, any, EINVAL, "", false },
    };
    for ( const auto& c : cases )
    {
        const std::string path = m_dir + "/" + c.name;
        // Seeded so that the next check proves the read replaces the string, leaving it empty on
        // error.
        std::string contents = "stale";
        EXPECT_EQ(ReadFileBytes(path.c_str(), c.kinds, c.stopAtNul, contents, c.maxSize),
                  c.error) << c.name << " up to " << c.maxSize;
        EXPECT_EQ(contents, c.contents) << c.name;
        EXPECT_EQ(IsReadableRegularFile(path.c_str()), c.regular) << c.name;
    }
}

TEST_F(FileReadTest, FifoWithAWriterIsReadToItsEnd)
{
    // The test holds the FIFO open for writing before the read starts, so the writer is
    // there whatever the timing; it lets go once the reader has taken the data.
    const std::string fifo = m_dir + "/fifo";
    // On Linux a read-write open of a FIFO returns at once without waiting for a reader.
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string text = "jar = from a writer\n";
    ASSERT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));

    std::string contents;
    // The value -1 shows whether the thread ever stored a result.
    int error = -1;
    std::thread reader([&] { error = ReadFileBytes(fifo.c_str(), FileKinds::AnyButDirectory,
                                                   true, contents); });
    // Starts at 1 so the loop is entered. The loop polls until the reader has drained the pipe,
    // and only then does closing the writer give the reader end of file.
    int unread = 1;
    while ( unread > 0 && ioctl(writer, FIONREAD, &unread) == 0 )
        usleep(1000);
    close(writer);
    reader.join();

    EXPECT_EQ(error, 0);
    EXPECT_EQ(contents, text);
}
