#ifndef PLATFORM_FILE_SELECTOR_H
#define PLATFORM_FILE_SELECTOR_H

#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

// Shows the toolkit's file selector, a wxFileDialog built from these arguments, until the
// user closes it. Returns the path of the chosen file in the bytes that the file system
// uses, whether or not they are valid text in any encoding; empty when the user cancels or
// the selector fails to open.
std::string SelectFileBytes(wxWindow* parent, const wxString& message,
                            const wxString& defaultDir, const wxString& defaultFile,
                            const wxString& wildcard, long style, const wxPoint& position);

#endif // PLATFORM_FILE_SELECTOR_H
