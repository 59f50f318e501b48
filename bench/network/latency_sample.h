#ifndef TARNLINK_BENCH_NETWORK_LATENCY_SAMPLE_H
#define TARNLINK_BENCH_NETWORK_LATENCY_SAMPLE_H

#include <chrono>
#include <vector>

namespace NetBench {

using Clock = std::chrono::steady_clock;

// The round trips of one measurement, and what they add up to.
struct LatencySample {
    std::vector<double> microseconds;
    double seconds = 0; // wall time of the whole measurement
    int failures = 0;

    void Add(const LatencySample& other);
    // The given percentile (0 to 100) of the round trips.
    double Percentile(double percent) const;
    double RequestsPerSecond() const;
};

} // namespace NetBench

#endif
