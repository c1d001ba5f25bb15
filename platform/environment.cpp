#include "platform/environment.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

extern char** environ;

namespace
{

struct SavedEnvironment
{
    bool saved = false;
    std::vector<std::string> entries;
    std::vector<char*> pointers;    // into entries, with the closing null pointer

    // Each variable's value by its name, both in entries: a value that refers to many
    // variables is expanded without a walk through the whole environment for each.
    std::unordered_map<std::string_view, const char*> values;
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

    // The first entry of a name wins, as getenv finds it; an entry without "=" names nothing.
    environment.values.clear();
    for ( const std::string& entry : environment.entries )
    {
        const std::string::size_type equals = entry.find('=');
        if ( equals != std::string::npos && equals > 0 )
            environment.values.emplace(std::string_view(entry.data(), equals),
                                       entry.data() + equals + 1);
    }
    environment.saved = true;
}

void ForgetStartupEnvironment()
{
    SavedEnvironment& environment = Saved();
    environment.saved = false;
    environment.values.clear();
    environment.pointers.clear();
    environment.entries.clear();
}

const char* GetStartupVariable(const char* name)
{
    // No variable's name is empty or holds "=".
    const std::size_t length = std::strlen(name);
    if ( length == 0 || std::strchr(name, '=') )
        return nullptr;

    const SavedEnvironment& environment = Saved();
    if ( environment.saved )
    {
        const auto found = environment.values.find(std::string_view(name, length));
        return found == environment.values.end() ? nullptr : found->second;
    }

    // Not saved yet: the first entry of that name in the live environment.
    for ( char* const* entry = environ; entry && *entry; ++entry )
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
