#include "platform/log_text.h"

wxString FillIn(const wxString& translatedText, const wxString& argument)
{
    wxString text = translatedText;
    text.Replace("%s", argument, false);
    return text;
}
