#ifndef PLATFORM_BYTES_H
#define PLATFORM_BYTES_H

#include <string>

#include <wx/string.h>

// Paths and values travel from launcher.ini, the environment and the registry file to the
// processes the launcher starts exactly as bytes. A wxString holds them one byte per
// character (ISO 8859-1), so no character-set conversion can change or drop a byte.
wxString FromBytes(const std::string& bytes);
std::string ToBytes(const wxString& text);

// A file name as the toolkit's file dialogs return it, in the bytes the file system uses.
std::string FileNameToBytes(const wxString& fileName);

#endif // PLATFORM_BYTES_H
