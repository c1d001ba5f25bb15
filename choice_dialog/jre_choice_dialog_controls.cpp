#include "choice_dialog/jre_choice_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

void JREChoiceDialog::CreateControls()
{
    const wxString explanation =
        _("The software that you are trying to install requires a Java Runtime Environment.\n"
          "The Java Runtime Environment could not be detected on your computer but it can be "
          "installed for you.");

    m_boxSizer = new wxBoxSizer(wxVERTICAL);

    m_explanationText = new wxStaticText(this, wxID_ANY, explanation,
                                         wxDefaultPosition, wxDefaultSize, 0);
    m_boxSizer->Add(m_explanationText, 0, wxALL, 10);

    // Item order is the one InstallationChoiceForSelection() maps: download, locate, install.
    wxString choices[3];
    int choiceCount = 0;
    choices[choiceCount++] =
        _("download the latest version of the Java Runtime Environment from the Internet.");
    choices[choiceCount++] = _("manually locate an already installed Java Runtime Environment");
    if ( m_jreInstallerFlag )
        choices[choiceCount++] =
            _("automatically install the Java Runtime Environment included with this software");
    const wxString label = _("You have the following installation choices:");

    m_choiceRadioBox = new wxRadioBox(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize,
                                      choiceCount, choices, 1, wxRA_SPECIFY_COLS);

    // Without a download page the locate item comes first selected: confirming at once must
    // not start a download with no address.
    m_choiceRadioBox->SetSelection(m_downloadFlag ? 0 : 1);

    m_boxSizer->Add(m_choiceRadioBox, 1, wxALL | wxEXPAND, 10);

    m_okButton = new wxButton(this, wxID_OK, _("Ok"), wxDefaultPosition, wxDefaultSize, 0);

    // After the selection, which may move the focus to the selected item.
    m_okButton->SetFocus();

    m_boxSizer->Add(m_okButton, 0, wxALL | wxALIGN_CENTER, 10);

    m_choiceRadioBox->Enable(0, m_downloadFlag);

    SetSizer(m_boxSizer, true);
    m_boxSizer->SetSizeHints(this);
}
