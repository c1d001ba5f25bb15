/*
 * Replaces the terminate handler so that an uncaught std::bad_alloc or std::length_error ends the
 * process with status 1 and a short line on standard error, while any other uncaught exception, or
 * a terminate with none in flight, still aborts.
 */
#include "platform/allocation_failure.h"

#include <cstdlib>
#include <exception>

#include <unistd.h>

namespace
{

bool IsAllocationFailure(const std::exception_ptr& exception)
{
    try
    {
        // Rethrowing is the only way to test the type that an exception_ptr holds.
        std::rethrow_exception(exception);
    }
    catch ( const std::bad_alloc& )
    {
        return true;
    }
    catch ( const std::length_error& )
    {
        return true;
    }
    catch ( ... )
    {
        return false;
    }
}

[[noreturn]] void OnTerminate()
{
    const std::exception_ptr exception = std::current_exception();
    // Null when terminate was reached with no exception active.
    if ( exception && IsAllocationFailure(exception) )
    {
        // Nothing here may allocate: a plain write, and an exit that runs no handlers.
        static const char message[] = "Vorlane launcher: out of memory\n";
        ssize_t written = write(STDERR_FILENO, message, sizeof(message) - 1);
        (void)written;
        _exit(1);
    }
    std::abort();
}

} // anonymous namespace

void InstallAllocationFailureExit()
{
    std::set_terminate(OnTerminate);
}
