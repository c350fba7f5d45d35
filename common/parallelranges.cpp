/*
 * Cuts a count of places into nearly equal consecutive ranges and works on them in parallel, the
 * calling thread included.
 */
#include "common/parallelranges.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace parallelRanges
{

int workerLimit()
{
    // A few threads: the program shares the machine with the user's others.
    const int available = int(std::thread::hardware_concurrency());
    // hardware_concurrency may answer 0 when the number is unknown; one worker remains then.
    return std::max(1, std::min(4, available));
}

void run(int count, int smallest, const std::function<void(int begin, int end)> &work, int workers)
{
    if (count <= 0)
        return;
    const int limit = workers > 0 ? std::min(workers, workerLimit()) : workerLimit();
    const int ranges = std::max(1, std::min(limit, count / std::max(1, smallest)));
    if (ranges == 1) {
        work(0, count);
        return;
    }
    // Neighbours share a bound, so no place is lost or done twice: 10 places in 3 ranges give 0,
    // 3, 6, 10. The product is taken in long long because it can exceed an int.
    const auto bound = [count, ranges](int range) { return int((long long)count * range / ranges); };
    std::vector<std::thread> threads;
    threads.reserve(ranges - 1);
    for (int range = 1; range < ranges; ++range)
        threads.emplace_back(work, bound(range), bound(range + 1));
    work(0, bound(1));
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace parallelRanges
