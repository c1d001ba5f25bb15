#ifndef PLATFORM_LOG_TEXT_H
#define PLATFORM_LOG_TEXT_H

#include <wx/string.h>

// A translated log text filled in with its one string argument as printf would fill it: each
// "%s", also numbered ("%1$s") and with flags, width and precision ("%-12.5s"), gives the
// argument, and "%%" gives "%". The translation is never handed to the toolkit as a format,
// so a catalog can't make the toolkit's formatting fail; any other "%" stays as it is.
wxString FillIn(const wxString& translatedText, const wxString& argument);

#endif // PLATFORM_LOG_TEXT_H
