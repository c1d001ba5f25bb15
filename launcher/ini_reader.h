#ifndef LAUNCHER_INI_READER_H
#define LAUNCHER_INI_READER_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Reader for the INI text of launcher.ini: groups, key lines, quoting and backslash escapes.
// Works on bytes; no character-set conversion is applied anywhere.

// A line that breaks the grammar. The reader skips or repairs it and goes on.
struct IniDiagnostic
{
    enum Level { Error, Warning };

    Level level;
    std::size_t line;   // 1-based line number
    std::string text;   // what is wrong, in English, for the toolkit's log; without the
                        // file name and line number, which the caller puts before it
};

class IniDocument
{
public:
    // The unescaped value of a key in a group, or nullptr when the group or key is absent.
    // The group is a path such as "" (the top level), "win32" or "/win32"; group and key
    // names match without regard to the case of ASCII letters. The path is read as a header
    // name is: "/" separates names, empty names are skipped, a backslash makes the character
    // after it ordinary, "." stays and ".." goes up one level.
    const std::string* Find(const std::string& groupPath, const std::string& key) const;

    // Used by the reader while it parses.
    struct Entry
    {
        std::string value;
        bool immutable;
        std::size_t line = 0;   // the line that last set it, for the reader's reports
    };
    typedef std::map<std::string, Entry> Group;     // keyed by the lower-cased key name
    std::map<std::string, Group> groups;            // keyed by the normalised lower-cased path
                                                    // ("" top level, "win32", "win32/x"; a
                                                    // "/" or a backslash in a name is escaped
                                                    // with a backslash)
};

// Parses the whole text, in time linear in its size. A UTF-8 byte-order mark at the very start
// is skipped. Diagnostics for lines that break the
// grammar are appended, in the order of the lines; after the first 1000 one last warning says
// that the rest are not reported.
IniDocument ParseIni(const std::string& text, std::vector<IniDiagnostic>& diagnostics);

#endif // LAUNCHER_INI_READER_H
