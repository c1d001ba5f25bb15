#include "platform/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Closes the descriptor when it leaves scope, also when an allocation fails.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor() { if ( m_fd >= 0 ) close(m_fd); }
    int Get() const { return m_fd; }

private:
    FileDescriptor(const FileDescriptor&);
    FileDescriptor& operator=(const FileDescriptor&);

    int m_fd;
};

// Reads at most limit bytes (any amount for a negative limit) into contents, appending.
// Returns 0 or the read's error number.
int ReadUpTo(int fd, long long limit, bool stopAtNul, std::string& contents)
{
    char buffer[65536];
    for ( ;; )
    {
        std::size_t wanted = sizeof(buffer);
        if ( limit >= 0 )
        {
            const long long left = limit - static_cast<long long>(contents.size());
            if ( left <= 0 )
                return 0;
            if ( left < static_cast<long long>(wanted) )
                wanted = static_cast<std::size_t>(left);
        }

        const ssize_t count = read(fd, buffer, wanted);
        if ( count == 0 )
            return 0;
        if ( count < 0 )
        {
            if ( errno == EINTR )
                continue;
            return errno;
        }

        std::size_t got = static_cast<std::size_t>(count);
        const void* nul = stopAtNul ? std::memchr(buffer, '\0', got) : nullptr;
        if ( nul )
            got = static_cast<const char*>(nul) - buffer;

        // Room grows with what has been read, doubling, and never beyond the limit: a file
        // whose size says 200 GB but whose text ends early costs only what it holds.
        if ( contents.size() + got > contents.capacity() )
        {
            std::size_t room = std::max(2 * contents.capacity(), contents.size() + got);
            if ( limit >= 0 )
                room = std::min(room, static_cast<std::size_t>(limit));
            // A fresh string takes exactly the room asked for; reserve on the old one would
            // double its capacity, beyond the limit.
            std::string grown;
            grown.reserve(room);
            grown.append(contents);
            contents.swap(grown);
        }
        contents.append(buffer, got);
        if ( nul )
            return 0;
    }
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
int OpenWithoutWaiting(const char* name)
{
    return open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

} // anonymous namespace

int ReadFileBytes(const char* name, FileKinds kinds, bool stopAtNul, std::string& contents,
                  unsigned long long maxSize)
{
    contents.clear();

    const FileDescriptor fd(OpenWithoutWaiting(name));
    if ( fd.Get() < 0 )
        return errno;

    struct stat status;
    if ( fstat(fd.Get(), &status) != 0 )
        return errno;
    if ( S_ISDIR(status.st_mode) )
        return EISDIR;

    const bool regular = S_ISREG(status.st_mode);
    if ( !regular && kinds == FileKinds::RegularOnly )
        return EINVAL;
    if ( regular && static_cast<unsigned long long>(status.st_size) > maxSize )
        return EFBIG;

    // From here reads may wait: for the data of a FIFO's writer, or of a device.
    const int flags = fcntl(fd.Get(), F_GETFL);
    if ( flags < 0 || fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) < 0 )
        return errno;

    // The size at opening: a regular file that grows while it is read is not followed.
    const long long limit = regular ? static_cast<long long>(status.st_size) : -1;

    const int error = ReadUpTo(fd.Get(), limit, stopAtNul, contents);
    if ( error )
    {
        contents.clear();
        contents.shrink_to_fit();
    }
    return error;
}

bool IsReadableRegularFile(const char* name)
{
    const FileDescriptor fd(OpenWithoutWaiting(name));
    struct stat status;
    return fd.Get() >= 0 && fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode);
}
