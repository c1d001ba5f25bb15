// libFuzzer target over the configuration reader and the expansion: any bytes
// as launcher.ini, and the same bytes as a value to expand. Besides crashes, undefined
// behaviour and timeouts, it checks a few properties that hold for every input.

#include "launcher/env_expansion.h"
#include "launcher/ini_reader.h"
#include "launcher/launcher_parameters.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const char* FixedEnvironment(const std::string& name)
{
    if ( name == "HOME" )
        return "/home/fuzz";
    if ( name == "EMPTY" )
        return "";
    if ( name == "A" )
        return "${A}$A%A%\\$A";   // brings in references that must not be expanded again
    return nullptr;
}

const char* NoEnvironment(const std::string&)
{
    return nullptr;
}

void Check(bool condition)
{
    if ( !condition )
        std::abort();
}

// Every line end, LF, CR LF or a lone CR, written as LF.
std::string WithLfLineEnds(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for ( std::size_t n = 0; n < text.size(); ++n )
    {
        if ( text[n] == '\r' )
        {
            result += '\n';
            if ( n + 1 < text.size() && text[n + 1] == '\n' )
                ++n;
        }
        else
            result += text[n];
    }
    return result;
}

bool SameDocument(const IniDocument& a, const IniDocument& b)
{
    if ( a.groups.size() != b.groups.size() )
        return false;
    for ( auto ga = a.groups.begin(), gb = b.groups.begin(); ga != a.groups.end(); ++ga, ++gb )
    {
        if ( ga->first != gb->first || ga->second.size() != gb->second.size() )
            return false;
        for ( auto ea = ga->second.begin(), eb = gb->second.begin(); ea != ga->second.end();
              ++ea, ++eb )
        {
            if ( ea->first != eb->first || ea->second.value != eb->second.value ||
                 ea->second.immutable != eb->second.immutable ||
                 ea->second.line != eb->second.line )
                return false;
        }
    }
    return true;
}

bool SameDiagnostics(const std::vector<IniDiagnostic>& a, const std::vector<IniDiagnostic>& b)
{
    if ( a.size() != b.size() )
        return false;
    for ( std::size_t n = 0; n < a.size(); ++n )
    {
        if ( a[n].level != b[n].level || a[n].line != b[n].line || a[n].text != b[n].text )
            return false;
    }
    return true;
}

} // anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<IniDiagnostic> diagnostics;
    const IniDocument document = ParseIni(text, diagnostics);
    const LauncherParameters parameters = ReadLauncherParameters(document, FixedEnvironment);
    (void)parameters;

    // The reports are bounded, in the order of the lines, and each names a line of the text.
    Check(diagnostics.size() <= 1001);
    for ( std::size_t n = 0; n < diagnostics.size(); ++n )
    {
        Check(diagnostics[n].line >= 1 && diagnostics[n].line <= size);
        Check(!diagnostics[n].text.empty());
        Check(n == 0 || diagnostics[n - 1].line <= diagnostics[n].line);
    }

    // The top level always exists; every key is stored lower-cased.
    Check(document.groups.count(std::string()) == 1);
    for ( const auto& group : document.groups )
    {
        for ( const auto& entry : group.second )
        {
            for ( const char c : entry.first )
                Check(!(c >= 'A' && c <= 'Z'));
        }
    }

    // The kind of line end makes no difference, not even to the line numbers.
    const std::string lf = WithLfLineEnds(text);
    if ( lf != text )
    {
        std::vector<IniDiagnostic> lfDiagnostics;
        Check(SameDocument(document, ParseIni(lf, lfDiagnostics)));
        Check(SameDiagnostics(diagnostics, lfDiagnostics));
    }

    // Nothing after a NUL byte counts.
    const std::string::size_type nul = text.find('\0');
    if ( nul != std::string::npos )
    {
        std::vector<IniDiagnostic> cutDiagnostics;
        Check(SameDocument(document, ParseIni(text.substr(0, nul), cutDiagnostics)));
        Check(SameDiagnostics(diagnostics, cutDiagnostics));
    }

    // A UTF-8 byte-order mark before the text changes nothing.
    if ( text.compare(0, 3, "\xEF\xBB\xBF") != 0 )
    {
        std::vector<IniDiagnostic> markedDiagnostics;
        Check(SameDocument(document, ParseIni("\xEF\xBB\xBF" + text, markedDiagnostics)));
        Check(SameDiagnostics(diagnostics, markedDiagnostics));
    }

    // The expansion, on the whole input as one value.
    ExpandEnvironment(text, FixedEnvironment);

    // With nothing set, only the backslashes before "$" and "%" go.
    std::string literal;
    for ( std::size_t n = 0; n < size; ++n )
    {
        if ( text[n] == '\\' && n + 1 < size && (text[n + 1] == '$' || text[n + 1] == '%') )
            continue;
        literal += text[n];
    }
    Check(ExpandEnvironment(text, NoEnvironment) == literal);
    return 0;
}
