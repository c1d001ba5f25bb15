#ifndef PLATFORM_FILE_READ_H
#define PLATFORM_FILE_READ_H

#include <climits>
#include <string>

// Reading a file that the launcher is only given by name, whatever it turns out to be: the
// open never waits (a FIFO without a writer opens at once), and a regular file is read no
// further than the size it had when it was opened, however it grows meanwhile. A FIFO or a
// device is read until it ends: one whose writer keeps it open, or a terminal, holds the
// read as long as it gives no end.
enum class FileKinds
{
    RegularOnly,        // anything else is refused with EINVAL
    AnyButDirectory     // FIFOs and devices too; a directory is refused with EISDIR
};

// Reads the file's bytes into contents and returns 0, or returns the error number (of the
// open, of the read, or the refusal above) with contents empty.
// - A regular file is read up to the size that it had when it was opened. One larger than
//   maxSize is refused with EFBIG, before anything is read.
// - A FIFO or a device is read to its end; a FIFO without a writer reads as empty.
// - With stopAtNul, reading ends at the first NUL byte, which is not kept, nor anything
//   after it.
// Throws std::bad_alloc when the contents don't fit in memory.
int ReadFileBytes(const char* name, FileKinds kinds, bool stopAtNul, std::string& contents,
                  unsigned long long maxSize = ULLONG_MAX);

// Whether the name denotes a regular file that can be opened for reading; the open never
// waits, as above.
bool IsReadableRegularFile(const char* name);

#endif // PLATFORM_FILE_READ_H
