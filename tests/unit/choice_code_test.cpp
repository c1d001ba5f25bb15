#include <gtest/gtest.h>

#include "choice_dialog/jre_choice_dialog.h"

namespace
{

struct ChoiceCase
{
    int selection;
    int currentChoice;
    int expected;
};

class ChoiceCodeTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceCodeTest, MapsRadioItemToInstallationChoice)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(InstallationChoiceForSelection(c.selection, c.currentChoice), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Items, ChoiceCodeTest, ::testing::Values(
    // Each item gives its own code, whatever the dialog held before.
    ChoiceCase{0, INSTALLATION_CHOICE_LOCATE, INSTALLATION_CHOICE_DOWNLOAD},
    ChoiceCase{1, INSTALLATION_CHOICE_DOWNLOAD, INSTALLATION_CHOICE_LOCATE},
    ChoiceCase{2, INSTALLATION_CHOICE_DOWNLOAD, INSTALLATION_CHOICE_INSTALL},
    // No item (wxNOT_FOUND) or one past the last keeps the code the dialog held.
    ChoiceCase{-1, INSTALLATION_CHOICE_INSTALL, INSTALLATION_CHOICE_INSTALL},
    ChoiceCase{-1, INSTALLATION_CHOICE_LOCATE, INSTALLATION_CHOICE_LOCATE},
    ChoiceCase{3, INSTALLATION_CHOICE_INSTALL, INSTALLATION_CHOICE_INSTALL},
    ChoiceCase{3, INSTALLATION_CHOICE_DOWNLOAD, INSTALLATION_CHOICE_DOWNLOAD}));

} // namespace
