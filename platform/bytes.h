#ifndef PLATFORM_BYTES_H
#define PLATFORM_BYTES_H

#include <cstddef>
#include <string>

#include <wx/string.h>

// Paths and values travel from launcher.ini, the environment and the registry file to the
// processes the launcher starts exactly as bytes. A wxString holds them one byte per
// character (ISO 8859-1), so no character-set conversion can change or drop a byte.
// Both conversions work in pieces, so that a large value is never held twice over in a
// wide buffer besides the result.
wxString FromBytes(const std::string& bytes);
std::string ToBytes(const wxString& text);

// Bytes as a person reads them, in a message: decoded as UTF-8, with each byte that is not
// part of a valid UTF-8 character shown as "\xNN" (two upper-case hexadecimal digits).
// A message has no use for more than a start: of longer bytes, the first DISPLAY_TEXT_LIMIT
// (less a character cut in two) are shown, followed by "...".
const std::size_t DISPLAY_TEXT_LIMIT = 1024;
wxString DisplayText(const std::string& bytes);

#endif // PLATFORM_BYTES_H
