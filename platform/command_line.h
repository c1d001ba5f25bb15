#ifndef PLATFORM_COMMAND_LINE_H
#define PLATFORM_COMMAND_LINE_H

#include <string>
#include <vector>

// Splits a command line into words, by the toolkit's Unix splitting: spaces and tabs separate
// words; '...' and "..." join what they enclose into one word and are removed; a backslash
// makes the next character ordinary and is removed, inside quotes too; a quote left open
// runs to the end; a line feed is an ordinary character. Bytes in, bytes out.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

#endif // PLATFORM_COMMAND_LINE_H
