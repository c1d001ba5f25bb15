#ifndef PLATFORM_ENVIRONMENT_H
#define PLATFORM_ENVIRONMENT_H

// The environment that the launcher was started with. The toolkit changes the process's own
// environment while it starts (wxGTK sets G_FILENAME_ENCODING, GTK drops
// DESKTOP_STARTUP_ID), but the programs that the launcher starts and every variable that it
// looks up see the environment as the user gave it.

// Keeps a copy of the process environment as it is now. Called by main before the toolkit
// starts; until then the functions below read the live environment.
void SaveStartupEnvironment();

// Drops the copy kept by SaveStartupEnvironment: the functions below read the live environment
// again, as before the first call. The launcher never calls it; tests that save a made-up
// environment call it when they end, so that later tests see the process's own environment.
void ForgetStartupEnvironment();

// The value of the variable, or nullptr when it is not set. The name matches whole, and of two
// entries with the same name the first wins, as for getenv.
const char* GetStartupVariable(const char* name);

// The whole environment, "NAME=value" entries ending in a null pointer, for a process start.
char* const* StartupEnvironment();

#endif // PLATFORM_ENVIRONMENT_H
