#ifndef PLATFORM_PROCESS_H
#define PLATFORM_PROCESS_H

#include <string>
#include <vector>

// Starting processes. Always an argument list, never a shell. A started process inherits
// the launcher's environment and working directory and has no redirected input or output.

// Starts arguments[0] (a path, no search) and waits for its end while the toolkit's events
// keep flowing, with the busy cursor shown and the launcher's windows disabled. Returns the
// exit status (0 to 255), or -1 when the program could not be started or did not end
// normally (killed by a signal). A failed start is logged as "Execution of command '%s'
// failed" with the system's error text.
int RunAndWait(const std::vector<std::string>& arguments);

// Starts arguments[0] (found through PATH when it has no slash) without waiting. Returns the
// process id, or 0 when no process was started (empty list, program missing or not
// executable); a failed start of a program is logged as RunAndWait logs it, an empty list
// is not. The process runs in a session of its own and goes on running after the launcher
// has ended.
long StartDetached(const std::vector<std::string>& arguments);

#endif // PLATFORM_PROCESS_H
