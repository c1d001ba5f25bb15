#ifndef LAUNCHER_JRE_SEARCH_H
#define LAUNCHER_JRE_SEARCH_H

#include <wx/string.h>

// Looks for an installed Java runtime: the registry first, then JAVA_HOME. When one is
// found, sets javaExecutablePath to its home followed by "/bin/java" and returns true;
// otherwise leaves it untouched and returns false. Never checks that the file exists.
bool FindJavaExecutable(wxString& javaExecutablePath);

#endif // LAUNCHER_JRE_SEARCH_H
