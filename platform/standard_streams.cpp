#include "platform/standard_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

void OpenClosedStandardStreams()
{
    for ( int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd )
    {
        if ( fcntl(fd, F_GETFD) != -1 || errno != EBADF )
            continue;

        // The lowest free number is this one, as the numbers below it are open by now.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if ( opened >= 0 && opened != fd )
        {
            dup2(opened, fd);
            close(opened);
        }
    }
}
