#include "launcher/ini_reader.h"

#include <cstring>
#include <utility>

// The grammar of launcher.ini, written for this program because wxFileConfig reads
// differently: it decodes the stream with byte-order-mark detection, where the launcher's
// format says that a NUL byte ends the text.
//
// The reader makes one pass over the text and does a bounded amount of work per byte, so any
// input, however large or odd, is parsed in linear time.

namespace
{

// Enough to show the user what is wrong; a text with more broken lines than this is not a
// configuration file, and reporting every line of it would only use up memory.
const std::size_t MAX_DIAGNOSTICS = 1000;

// Names quoted in a report are cut to this many bytes.
const std::size_t MAX_NAME_IN_REPORT = 64;

const char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Space, tab, vertical tab and form feed; a byte above 127 is never a blank.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text)
{
    for ( std::string::iterator it = text.begin(); it != text.end(); ++it )
        *it = LowerAscii(*it);
    return text;
}

// A name as it is quoted in a report: cut when it is long.
std::string Quoted(const std::string& name)
{
    if ( name.size() <= MAX_NAME_IN_REPORT )
        return "'" + name + "'";
    return "'" + name.substr(0, MAX_NAME_IN_REPORT) + "...'";
}

// Ends the name just read from a group path: appends it to key, the key of
// IniDocument::groups being built, where starts holds the offset of each name in key.
//
// A name "." (written without a backslash) stays in the current group and a name ".." goes
// up one level (never above the top level), as in the toolkit's own configuration paths.
void EndGroupName(std::string& name, bool escaped, std::string& key,
                  std::vector<std::size_t>& starts)
{
    if ( name.empty() )
        ;   // empty names are skipped
    else if ( !escaped && name == "." )
        ;
    else if ( !escaped && name == ".." )
    {
        if ( !starts.empty() )
        {
            const std::size_t start = starts.back();
            starts.pop_back();
            key.resize(start == 0 ? 0 : start - 1);   // the name and the "/" before it
        }
    }
    else
    {
        if ( !key.empty() )
            key += '/';
        starts.push_back(key.size());
        for ( std::string::const_iterator it = name.begin(); it != name.end(); ++it )
        {
            if ( *it == '/' || *it == '\\' )
                key += '\\';
            key += LowerAscii(*it);
        }
    }
    name.clear();
}

// Reads the group path [p, end) into key, the key of IniDocument::groups: the lower-cased
// names joined by "/", with a "/" or a backslash inside a name escaped by a backslash so that
// no two paths share a key; the top level is "". A backslash makes the character after it
// ordinary and is removed; an unescaped "/" separates names and empty names are skipped.
// When stopAtBracket is set, the path ends at the first unescaped "]", and
// *close points at it; without such a "]" the result is false.
//
// starts and name are scratch space, passed in so that a reader of many headers reuses them.
bool ParseGroupPath(const char* p, const char* end, bool stopAtBracket, std::string& key,
                    const char** close, std::vector<std::size_t>& starts, std::string& name)
{
    key.clear();
    starts.clear();
    name.clear();
    bool escaped = false;   // whether the current name had a backslash in it

    for ( ;; )
    {
        const char* run = p;
        while ( p != end && *p != '/' && *p != '\\' && !(stopAtBracket && *p == ']') )
            ++p;
        name.append(run, p);

        if ( p != end && *p == '\\' )
        {
            escaped = true;
            ++p;
            if ( p != end )
                name += *p++;
            continue;   // a backslash at the very end is removed
        }

        EndGroupName(name, escaped, key, starts);
        escaped = false;
        if ( p == end )
            return !stopAtBracket;
        if ( *p == ']' )
        {
            *close = p;
            return true;
        }
        ++p;   // the "/"
    }
}

// The raw value [p, end) unescaped, in one pass from left to right. Returns the number of
// stray double quotes removed from a quoted value, that is those that were not the last
// character of the value.
std::size_t Unescape(const char* p, const char* end, std::string& value)
{
    value.clear();
    value.reserve(static_cast<std::size_t>(end - p));

    const bool quoted = p != end && *p == '"';
    if ( quoted )
        ++p;   // a quoted value: the opening quote is removed

    std::size_t stray = 0;
    while ( p != end )
    {
        // Copy a run of ordinary characters at once.
        const char* run = p;
        while ( p != end && *p != '\\' && !(quoted && *p == '"') )
            ++p;
        value.append(run, p);
        if ( p == end )
            break;

        if ( *p == '"' )
        {
            // every other unescaped quote is removed; one that is not the last
            // character of the value is reported.
            ++p;
            if ( p != end )
                ++stray;
            continue;
        }

        // Escapes: a backslash and the character after it.
        ++p;
        if ( p == end )
            break;   // a backslash at the very end of the value is removed
        switch ( *p )
        {
            case 'n':  value += '\n'; break;
            case 'r':  value += '\r'; break;
            case 't':  value += '\t'; break;
            case '\\': value += '\\'; break;
            case '"':  value += '"'; break;
            default:   break;   // removed together with the character after it
        }
        ++p;
    }
    return stray;
}

class Parser
{
public:
    explicit Parser(std::vector<IniDiagnostic>& diagnostics)
        : m_diagnostics(diagnostics), m_reported(0), m_line(0), m_group(0)
    {
    }

    IniDocument Parse(const std::string& text)
    {
        // A NUL byte ends the text.
        const char* p = text.data();
        const std::string::size_type nul = text.find('\0');
        const char* const end = p + (nul == std::string::npos ? text.size() : nul);

        // Windows editors begin a file saved as UTF-8 with a byte-order mark; it is not
        // part of the first line.
        if ( end - p >= 3 && std::memcmp(p, UTF8_BYTE_ORDER_MARK, 3) == 0 )
            p += 3;

        m_group = &m_document.groups[std::string()];   // the top level

        // A line ends at LF, at CR LF or at a lone CR; the last needs no line end.
        // The next LF and the next CR are each searched for once and kept until passed.
        const char* nextLf = Search(p, end, '\n');
        const char* nextCr = Search(p, end, '\r');
        while ( p != end )
        {
            if ( nextLf < p )
                nextLf = Search(p, end, '\n');
            if ( nextCr < p )
                nextCr = Search(p, end, '\r');
            const char* const lineEnd = nextLf < nextCr ? nextLf : nextCr;

            ++m_line;
            ParseLine(p, lineEnd);

            p = lineEnd;
            if ( p != end )
            {
                if ( *p == '\r' && p + 1 != end && p[1] == '\n' )
                    ++p;
                ++p;
            }
        }

        return std::move(m_document);
    }

private:
    // The first c in [p, end), or end.
    static const char* Search(const char* p, const char* end, char c)
    {
        const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
        return found ? static_cast<const char*>(found) : end;
    }

    // Whether a report would still be kept; the text of one that would not is not built.
    bool Reporting() const
    {
        return m_reported <= MAX_DIAGNOSTICS;
    }

    void Report(IniDiagnostic::Level level, const std::string& text)
    {
        if ( !Reporting() )
            return;
        ++m_reported;
        IniDiagnostic diagnostic;
        diagnostic.line = m_line;
        if ( m_reported > MAX_DIAGNOSTICS )
        {
            diagnostic.level = IniDiagnostic::Warning;
            diagnostic.text = "too many lines that break the grammar; the rest are not reported";
        }
        else
        {
            diagnostic.level = level;
            diagnostic.text = text;
        }
        m_diagnostics.push_back(diagnostic);
    }

    void ParseLine(const char* p, const char* end)
    {
        // Leading blanks are skipped; empty lines and comments are ignored.
        while ( p != end && IsBlank(*p) )
            ++p;
        if ( p == end || *p == ';' || *p == '#' )
            return;

        if ( *p == '[' )
            ParseHeader(p + 1, end);
        else
            ParseKeyLine(p, end);
    }

    // P is just after the "[".
    void ParseHeader(const char* p, const char* end)
    {
        const char* close = 0;
        if ( !ParseGroupPath(p, end, true, m_path, &close, m_starts, m_name) )
        {
            // Ignored as a whole; the current group stays what it was.
            Report(IniDiagnostic::Error, "group header without closing ']' ignored");
            return;
        }

        // After the "]" only spaces, tabs and a comment.
        const char* rest = close + 1;
        while ( rest != end && (*rest == ' ' || *rest == '\t') )
            ++rest;
        if ( rest != end && *rest != ';' && *rest != '#' )
            Report(IniDiagnostic::Warning, "text after the group header's ']' ignored");

        m_group = &m_document.groups[m_path];
    }

    // P is at the first non-blank character.
    void ParseKeyLine(const char* p, const char* end)
    {
        // An unescaped "!" at the start makes the key immutable.
        bool immutable = false;
        if ( *p == '!' )
        {
            immutable = true;
            ++p;
        }

        // The name runs to the first equals sign or blank; a backslash makes the
        // character after it part of the name and is removed.
        std::string& key = m_key;
        key.clear();
        while ( p != end )
        {
            const char* run = p;
            while ( p != end && *p != '=' && *p != '\\' && !IsBlank(*p) )
                ++p;
            key.append(run, p);
            if ( p == end || *p != '\\' )
                break;
            ++p;
            if ( p != end )
                key += *p++;
        }
        for ( std::string::iterator it = key.begin(); it != key.end(); ++it )
            *it = LowerAscii(*it);

        // Blanks, then the equals sign, then blanks, then the raw value.
        while ( p != end && IsBlank(*p) )
            ++p;
        if ( p == end || *p != '=' )
        {
            if ( Reporting() )
                Report(IniDiagnostic::Error,
                   "key line without '=' after the name " + Quoted(key) + " ignored");
            return;
        }
        ++p;
        while ( p != end && IsBlank(*p) )
            ++p;

        IniDocument::Group::iterator found = m_group->lower_bound(key);
        if ( found != m_group->end() && found->first == key )
        {
            IniDocument::Entry& entry = found->second;
            if ( entry.immutable )
            {
                // A later line for an immutable key is refused, also one written with
                // "!": the first "!" line has already fixed the value.
                if ( Reporting() )
                    Report(IniDiagnostic::Warning,
                       "value for immutable key " + Quoted(key) + " (set at line " +
                       std::to_string(entry.line) + ") ignored");
                return;
            }
            // The later value is taken. A "!" line after a plain one makes the key
            // immutable from here on.
            if ( Reporting() )
                Report(IniDiagnostic::Warning,
                   "key " + Quoted(key) + " repeated (before at line " +
                   std::to_string(entry.line) + "); the later value is taken");
            Store(entry, p, end, immutable);
            return;
        }

        found = m_group->emplace_hint(found, key, IniDocument::Entry());
        Store(found->second, p, end, immutable);
    }

    void Store(IniDocument::Entry& entry, const char* p, const char* end, bool immutable)
    {
        const std::size_t stray = Unescape(p, end, entry.value);
        entry.immutable = immutable;
        entry.line = m_line;
        if ( stray > 0 && Reporting() )
        {
            Report(IniDiagnostic::Warning,
                   std::to_string(stray) + (stray == 1 ? " double quote" : " double quotes") +
                   " inside the quoted value of key " + Quoted(m_key) + " removed");
        }
    }

    std::vector<IniDiagnostic>& m_diagnostics;
    std::size_t m_reported;
    std::size_t m_line;
    IniDocument m_document;
    IniDocument::Group* m_group;   // the current group; std::map keeps it in place
    std::string m_key;             // the key of the current line, lower-cased
    std::string m_path;            // the group key of the current header
    std::vector<std::size_t> m_starts;   // scratch space for ParseGroupPath
    std::string m_name;
};

} // anonymous namespace

const std::string* IniDocument::Find(const std::string& groupPath, const std::string& key) const
{
    std::string path;
    std::vector<std::size_t> starts;
    std::string name;
    ParseGroupPath(groupPath.data(), groupPath.data() + groupPath.size(), false, path, 0,
                   starts, name);

    const std::map<std::string, Group>::const_iterator group = groups.find(path);
    if ( group == groups.end() )
        return 0;
    const Group::const_iterator entry = group->second.find(LowerAscii(key));
    if ( entry == group->second.end() )
        return 0;
    return &entry->second.value;
}

IniDocument ParseIni(const std::string& text, std::vector<IniDiagnostic>& diagnostics)
{
    Parser parser(diagnostics);
    return parser.Parse(text);
}
