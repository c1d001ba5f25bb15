// Loaded into the launcher with LD_PRELOAD by the end-to-end tests: makes memory run out at
// a chosen moment, the same way on every machine. Of the allocations of at least
// FAILING_MALLOC_FROM bytes, the first FAILING_MALLOC_SPARE (default 0) succeed and every
// later one fails; smaller allocations always succeed. With FAILING_MALLOC_FROM=0 every
// allocation counts: FAILING_MALLOC_SPARE=N lets the first N succeed and fails all later ones.
// Every process that inherits LD_PRELOAD counts afresh, programs that the launcher starts too.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C"
{
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace
{

std::size_t from = static_cast<std::size_t>(-1);
std::atomic<long> spare(0);

__attribute__((constructor)) void ReadSettings()
{
    if ( const char* value = std::getenv("FAILING_MALLOC_FROM") )
        from = std::strtoull(value, nullptr, 10);
    if ( const char* value = std::getenv("FAILING_MALLOC_SPARE") )
        spare = std::strtol(value, nullptr, 10);
}

bool Fails(std::size_t size)
{
    if ( size < from || spare.fetch_sub(1) > 0 )
        return false;
    errno = ENOMEM;
    return true;
}

} // anonymous namespace

extern "C"
{

void* malloc(std::size_t size)
{
    return Fails(size) ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    const std::size_t total = count * size;
    if ( size && total / size != count )
    {
        errno = ENOMEM;
        return nullptr;
    }
    return Fails(total) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    return Fails(size) ? nullptr : __libc_realloc(block, size);
}

}
