#include "platform/environment.h"

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace
{

struct SavedEnvironment
{
    bool saved = false;
    std::vector<std::string> entries;
    std::vector<char*> pointers;    // into entries, with the closing null pointer
};

SavedEnvironment& Saved()
{
    static SavedEnvironment environment;
    return environment;
}

} // anonymous namespace

void SaveStartupEnvironment()
{
    SavedEnvironment& environment = Saved();
    environment.entries.clear();
    for ( char** entry = environ; entry && *entry; ++entry )
        environment.entries.push_back(*entry);

    environment.pointers.clear();
    for ( std::string& entry : environment.entries )
        environment.pointers.push_back(&entry[0]);
    environment.pointers.push_back(nullptr);
    environment.saved = true;
}

const char* GetStartupVariable(const char* name)
{
    // No variable's name is empty or holds "=".
    const std::size_t length = std::strlen(name);
    if ( length == 0 || std::strchr(name, '=') )
        return nullptr;

    // The first entry of that name, as getenv finds it.
    for ( char* const* entry = StartupEnvironment(); entry && *entry; ++entry )
    {
        if ( std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=' )
            return *entry + length + 1;
    }
    return nullptr;
}

char* const* StartupEnvironment()
{
    const SavedEnvironment& environment = Saved();
    return environment.saved ? environment.pointers.data() : environ;
}
