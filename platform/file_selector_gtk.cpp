#include "platform/file_selector.h"

#include <gtk/gtk.h>

#include <wx/filedlg.h>

std::string SelectFileBytes(wxWindow* parent, const wxString& message,
                            const wxString& defaultDir, const wxString& defaultFile,
                            const wxString& wildcard, long style, const wxPoint& position)
{
    wxFileDialog dialog(parent, message, defaultDir, defaultFile, wildcard, style, position);
    if ( dialog.ShowModal() != wxID_OK )
        return std::string();

    // wxFileDialog::GetPath decodes GTK's file name as UTF-8 and gives an empty text for a
    // name that is not valid UTF-8; the dialog's GtkFileChooser still holds the bytes.
    gchar* const name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog.GetHandle()));
    const std::string bytes = name ? name : "";
    g_free(name);
    return bytes;
}
