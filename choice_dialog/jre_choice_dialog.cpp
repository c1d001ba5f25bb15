#include "choice_dialog/jre_choice_dialog.h"

#include <wx/radiobox.h>

#include "resources/package_icon.h"

int InstallationChoiceForSelection(int selection, int currentChoice)
{
    switch ( selection )
    {
        case 0:
            return INSTALLATION_CHOICE_DOWNLOAD;
        case 1:
            return INSTALLATION_CHOICE_LOCATE;
        case 2:
            return INSTALLATION_CHOICE_INSTALL;
        default:
            return currentChoice;
    }
}

JREChoiceDialog::JREChoiceDialog(const bool& jreInstallerFlag, const bool& downloadFlag)
    : wxDialog(),
      m_boxSizer(NULL),
      m_explanationText(NULL),
      m_choiceRadioBox(NULL),
      m_okButton(NULL),
      m_installationChoice(INSTALLATION_CHOICE_DOWNLOAD),
      m_jreInstallerFlag(jreInstallerFlag),
      m_downloadFlag(downloadFlag)
{
    // In wxWidgets 3.2 wxDEFAULT_DIALOG_STYLE is wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX: a
    // title bar with the window menu and the close box, and no minimise or maximise box.
    Create(NULL, wxID_ANY, wxS("Ombrel Installer Helper"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("dialog"));

    CreateControls();

    SetIcons(PackageIconBundle());

    // wxDialog maps Escape and the close box to the OK button when there is no wxID_CANCEL
    // button; here Escape must do nothing and closing must cancel without Validate.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&)
    {
        if ( IsModal() )
            EndModal(wxID_CANCEL);
        else
            Hide();
    });
}

JREChoiceDialog::~JREChoiceDialog()
{
    // The controls and the sizer belong to the dialog window and go with it.
}

bool JREChoiceDialog::Validate()
{
    m_installationChoice =
        InstallationChoiceForSelection(m_choiceRadioBox->GetSelection(), m_installationChoice);
    return true;
}
