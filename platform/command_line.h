#ifndef PLATFORM_COMMAND_LINE_H
#define PLATFORM_COMMAND_LINE_H

#include <string>
#include <vector>

// Splits a command line into words by the Unix rules: blanks separate words; double and
// single quotes group; a backslash escapes the next character. Bytes in, bytes out.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

#endif // PLATFORM_COMMAND_LINE_H
