#include "resources/package_icon.h"

#include <wx/icon.h>

// The images are drawn by make_package_icon.py beside this file.
#include "resources/package_16.xpm"
#include "resources/package_32.xpm"
#include "resources/package_48.xpm"

wxIconBundle PackageIconBundle()
{
    wxIconBundle bundle;
    bundle.AddIcon(wxIcon(package_16_xpm));
    bundle.AddIcon(wxIcon(package_32_xpm));
    bundle.AddIcon(wxIcon(package_48_xpm));
    return bundle;
}
