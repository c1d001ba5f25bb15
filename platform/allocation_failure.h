#ifndef PLATFORM_ALLOCATION_FAILURE_H
#define PLATFORM_ALLOCATION_FAILURE_H

#include <new>
#include <stdexcept>

// Memory running out. Where the launcher has a fallback for an input too large to hold (the
// registry then has no keys, launcher.ini is broken), it runs the work through
// RunUnlessOutOfMemory and takes the fallback; everywhere else an allocation failure ends
// the run through the handler that InstallAllocationFailureExit sets up.

// Runs work() and returns true; returns false when memory ran out on the way (std::bad_alloc,
// or std::length_error for a size beyond what a string can hold). Any other exception passes
// on, so that a fault in the code is never taken for an input that is too large.
template <typename Work>
bool RunUnlessOutOfMemory(Work work)
{
    try
    {
        work();
        return true;
    }
    catch ( const std::bad_alloc& )
    {
        return false;
    }
    catch ( const std::length_error& )
    {
        return false;
    }
}

// From now on, an allocation failure that nothing handles ends the process with status 1
// and the line "Vorlane launcher: out of memory" on standard error, instead of the abort
// that an uncaught exception would give. Other uncaught exceptions still abort.
void InstallAllocationFailureExit();

#endif // PLATFORM_ALLOCATION_FAILURE_H
