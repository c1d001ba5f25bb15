#ifndef LAUNCHER_LAUNCHER_PARAMETERS_H
#define LAUNCHER_LAUNCHER_PARAMETERS_H

#include <string>

#include "launcher/env_expansion.h"
#include "launcher/ini_reader.h"

// The three settings the launcher takes from launcher.ini, after expansion.
struct LauncherParameters
{
    std::string jar;        // the installer archive; the configuration is broken when empty
    std::string jre;        // command line of the bundled JRE installation program, or empty
    std::string download;   // address of the JRE download page, or empty
};

// Reads jar, jre and download from the top level, then lets the group win32 override each
// key it gives (also with an empty value). Every value returned is expanded exactly once.
LauncherParameters ReadLauncherParameters(const IniDocument& document,
                                          const EnvironmentLookup& lookup);

#endif // LAUNCHER_LAUNCHER_PARAMETERS_H
