/*
 * Merges round-trip samples and reduces them to percentiles and a request rate. Percentile sorts a
 * copy and takes the nearest-rank entry, so it leaves the sample unchanged but pays for a sort on
 * every call.
 */
#include "latency_sample.h"

#include <algorithm>
#include <cmath>

namespace NetBench {

void LatencySample::Add(const LatencySample& other)
{
    microseconds.insert(microseconds.end(), other.microseconds.begin(), other.microseconds.end());
    failures += other.failures;
}

double LatencySample::Percentile(double percent) const
{
    if (microseconds.empty()) {
        return 0;
    }
    std::vector<double> sorted = microseconds;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: with 10 samples, 50 gives ceil(5) - 1 = index 4 and 99 gives ceil(9.9) - 1 =
    // index 9.
    const auto index = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double LatencySample::RequestsPerSecond() const
{
    // Counts every recorded round trip, failed ones included.
    return seconds > 0 ? static_cast<double>(microseconds.size()) / seconds : 0;
}

} // namespace NetBench
