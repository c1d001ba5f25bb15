#ifndef PLATFORM_LOG_TEXT_H
#define PLATFORM_LOG_TEXT_H

#include <wx/string.h>

// A translated log text with its one "%s" replaced by the argument. The translation is never
// used as a format string, so a catalog that changes or drops the "%s" can't make the
// toolkit's formatting fail; other "%" sequences in it stay as they are.
wxString FillIn(const wxString& translatedText, const wxString& argument);

#endif // PLATFORM_LOG_TEXT_H
