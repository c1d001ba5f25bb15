#ifndef PLATFORM_FILE_TEST_H
#define PLATFORM_FILE_TEST_H

#include <string>

// True when the name, taken literally and relative to the working directory, denotes an
// existing file-system entry that is not a directory.
bool IsExistingFile(const std::string& name);

#endif // PLATFORM_FILE_TEST_H
