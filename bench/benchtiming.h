#ifndef KESTROW_BENCH_BENCHTIMING_H
#define KESTROW_BENCH_BENCHTIMING_H

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// The median time of rounds runs, in milliseconds: one slow round (a cache
// filled, another program busy) does not move it.
template <typename Run> double medianMilliseconds(int rounds, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

#endif
