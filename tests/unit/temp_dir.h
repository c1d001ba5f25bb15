#ifndef TESTS_UNIT_TEMP_DIR_H
#define TESTS_UNIT_TEMP_DIR_H

#include <cstdio>
#include <stdexcept>
#include <string>

#include <ftw.h>
#include <stdlib.h>

// A fresh folder under /tmp for one test, removed with everything in it when the object goes.
class TempDir
{
public:
    explicit TempDir(const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + ".XXXXXX";
        if ( !mkdtemp(&pattern[0]) )
            throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
    }

    ~TempDir()
    {
        nftw(m_path.c_str(),
             [](const char* name, const struct stat*, int, struct FTW*)
             { return std::remove(name); },
             16, FTW_DEPTH | FTW_PHYS);
    }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }

    // The path of an entry in the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

#endif // TESTS_UNIT_TEMP_DIR_H
