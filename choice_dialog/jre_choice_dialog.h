#ifndef CHOICE_DIALOG_JRE_CHOICE_DIALOG_H
#define CHOICE_DIALOG_JRE_CHOICE_DIALOG_H

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxRadioBox;
class wxStaticText;

// Installation choice codes that the dialog hands to the launcher.
enum
{
    INSTALLATION_CHOICE_LOCATE = 0,     // locate a java executable by hand
    INSTALLATION_CHOICE_INSTALL = 1,    // start the bundled JRE installation program
    INSTALLATION_CHOICE_DOWNLOAD = 2    // open the JRE download page
};

// The code for a radio item index: 0 (download) gives 2, 1 (locate) gives 0, 2 (install)
// gives 1; any other index leaves the current code.
int InstallationChoiceForSelection(int selection, int currentChoice);

// The modal dialog shown when no JRE was found: explains the situation and lists the ways
// out. After ShowModal() returned wxID_OK, m_installationChoice holds the confirmed way out.
class JREChoiceDialog : public wxDialog
{
public:
    JREChoiceDialog(const bool& jreInstallerFlag, const bool& downloadFlag);
    virtual ~JREChoiceDialog();

    // Turns the selected radio item into the installation choice code; always true.
    virtual bool Validate() wxOVERRIDE;

private:
    void CreateControls();

    wxBoxSizer* m_boxSizer;
    wxStaticText* m_explanationText;
    wxRadioBox* m_choiceRadioBox;
    wxButton* m_okButton;

public:
    int m_installationChoice;

private:
    bool m_jreInstallerFlag;
    bool m_downloadFlag;
};

#endif // CHOICE_DIALOG_JRE_CHOICE_DIALOG_H
