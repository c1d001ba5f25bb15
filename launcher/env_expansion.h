#ifndef LAUNCHER_ENV_EXPANSION_H
#define LAUNCHER_ENV_EXPANSION_H

#include <functional>
#include <string>

// Looks up an environment variable: its value, or nullptr when it is not set.
typedef std::function<const char*(const std::string& name)> EnvironmentLookup;

// The environment that the launcher was started with (platform/environment.h).
EnvironmentLookup ProcessEnvironment();

// Replaces references to environment variables (%NAME%, ${NAME}, $(NAME) and $NAME) in one
// pass from left to right. A reference to a variable that is not set stays as written;
// a backslash before "$" or "%" makes that sign literal.
std::string ExpandEnvironment(const std::string& value, const EnvironmentLookup& lookup);

#endif // LAUNCHER_ENV_EXPANSION_H
