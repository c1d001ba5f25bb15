#include "platform/command_line.h"

#include <wx/cmdline.h>

#include "platform/bytes.h"

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    // One byte per character on the way through, so the toolkit's splitting sees every
    // byte and hands each back unchanged.
    const wxArrayString words =
        wxCmdLineParser::ConvertStringToArgs(FromBytes(commandLine), wxCMD_LINE_SPLIT_UNIX);

    std::vector<std::string> result;
    result.reserve(words.size());
    for ( const wxString& word : words )
        result.push_back(ToBytes(word));
    return result;
}
