#include "platform/file_read.h"

#include <cerrno>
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
        std::ofstream(m_dir + "/text", std::ios::binary) << std::string("jar = a\0tail", 12);
        ASSERT_EQ(mkdir((m_dir + "/folder").c_str(), 0755), 0);
        ASSERT_EQ(mkfifo((m_dir + "/fifo").c_str(), 0644), 0);
        ASSERT_EQ(symlink("/dev/zero", (m_dir + "/zeros").c_str()), 0);
    }

    const TempDir m_folder{"file_read_test"};
    const std::string m_dir = m_folder.Path();
};

} // anonymous namespace

TEST_F(FileReadTest, EachKindOfFile)
{
    const struct
    {
        const char* name;
        FileKinds kinds;
        bool stopAtNul;
        int error;
        std::string contents;
    } cases[] =
    {
        { "text", FileKinds::RegularOnly, false, 0, std::string("jar = a\0tail", 12) },
        { "text", FileKinds::AnyButDirectory, true, 0, "jar = a" },
        { "missing", FileKinds::AnyButDirectory, true, ENOENT, "" },
        { "folder", FileKinds::AnyButDirectory, true, EISDIR, "" },
        { "folder", FileKinds::RegularOnly, false, EISDIR, "" },
        // Neither waits for a writer nor reads for ever.
        { "fifo", FileKinds::AnyButDirectory, true, 0, "" },
        { "fifo", FileKinds::RegularOnly, false, EINVAL, "" },
        { "zeros", FileKinds::AnyButDirectory, true, 0, "" },
        { "zeros", FileKinds::RegularOnly, false, EINVAL, "" },
    };
    for ( const auto& c : cases )
    {
        std::string contents = "stale";
        EXPECT_EQ(ReadFileBytes((m_dir + "/" + c.name).c_str(), c.kinds, c.stopAtNul, contents),
                  c.error) << c.name;
        EXPECT_EQ(contents, c.contents) << c.name;
    }
}

TEST_F(FileReadTest, FifoWithAWriterIsReadToItsEnd)
{
    // The test holds the FIFO open for writing before the read starts, so the writer is
    // there whatever the timing; it lets go once the reader has taken the data.
    const std::string fifo = m_dir + "/fifo";
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string text = "jar = from a writer\n";
    ASSERT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));

    std::string contents;
    int error = -1;
    std::thread reader([&] { error = ReadFileBytes(fifo.c_str(), FileKinds::AnyButDirectory,
                                                   true, contents); });
    int unread = 1;
    while ( unread > 0 && ioctl(writer, FIONREAD, &unread) == 0 )
        usleep(1000);
    close(writer);
    reader.join();

    EXPECT_EQ(error, 0);
    EXPECT_EQ(contents, text);
}
