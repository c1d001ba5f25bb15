#ifndef TESTS_UNIT_GROWTH_H
#define TESTS_UNIT_GROWTH_H

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

// How much longer work takes on an input 8 times larger than a small one: the ratio of the
// least time at 8n to the least time at n, each the least of several runs taken in turn.
// Linear work gives about 8 and quadratic work about 64. The time is the processor time of
// the calling thread, not the time on the clock: on a busy machine the thread waits for a
// processor for longer in a long run than in a short one, which would blur the ratio with the
// load (a linear ratio of 30 was seen with three test suites and a build side by side), while
// its own processor time grows with its own work alone. Of the runs of each size, the least
// is the one least slowed by other programs evicting the caches.
//
// work(size) does the work on an input of that size; building the input belongs outside
// it (in a table of inputs made beforehand, or in prepare(size), which runs untimed before
// each timed run), so that only the work is timed.
inline double GrowthRatio(const std::function<void(std::size_t)>& work, std::size_t n,
                          int runs = 5,
                          const std::function<void(std::size_t)>& prepare = nullptr)
{
    auto timed = [&work, &prepare](std::size_t size)
    {
        if ( prepare )
            prepare(size);
        timespec start, end;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work(size);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return static_cast<double>(end.tv_sec - start.tv_sec)
               + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
    };

    double small = 1e300;
    double large = 1e300;
    for ( int run = 0; run < runs; ++run )
    {
        small = std::min(small, timed(n));
        large = std::min(large, timed(8 * n));
    }
    // A clock tick's worth keeps a run too quick to measure from dividing by zero.
    return large / std::max(small, 1e-6);
}

// GrowthRatio of work on two texts that makeText makes beforehand, of n and of 8n bytes.
inline double TextGrowthRatio(std::string (*makeText)(std::size_t size),
                              const std::function<void(const std::string&)>& work,
                              std::size_t n = 1024 * 1024)
{
    const std::string small = makeText(n);
    const std::string large = makeText(8 * n);
    return GrowthRatio([&](std::size_t size) { work(size == n ? small : large); }, n);
}

// The bounds a test puts on GrowthRatio. Linear: well above the 8 of linear work, whatever
// constant costs blur it, and far below the 64 of quadratic work. Constant: work that must
// not depend on the size at all, well below the 8 of linear work.
const double LINEAR_GROWTH_BOUND = 24.0;
const double CONSTANT_GROWTH_BOUND = 3.0;

#endif // TESTS_UNIT_GROWTH_H
