#ifndef RESOURCES_PACKAGE_ICON_H
#define RESOURCES_PACKAGE_ICON_H

#include <wx/iconbndl.h>

// The "package" icon: 16x16, 32x32 and 48x48 images in 256 colours with a transparent mask.
wxIconBundle PackageIconBundle();

#endif // RESOURCES_PACKAGE_ICON_H
