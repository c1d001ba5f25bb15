#include "platform/file_test.h"

#include <sys/stat.h>

bool IsExistingFile(const std::string& name)
{
    // A name with a zero byte in it can't name anything; stat would see only its start.
    if ( name.find('\0') != std::string::npos )
        return false;

    struct stat info;
    return stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
