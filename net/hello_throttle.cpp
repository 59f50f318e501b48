/*
 * Counts failed hellos per address and turns them into a growing refusal delay. DelayFor is asked
 * before a refusal, Failed records each failure with its time, and Succeeded drops the address.
 * Records untouched for more than a minute are dropped each time DelayFor runs.
 */
#include "hello_throttle.h"

#include <algorithm>

namespace TarnLinkNet {
namespace {

constexpr unsigned kFreeFailures = 3;
constexpr auto kFirstDelay = std::chrono::milliseconds(100);
constexpr auto kLongestDelay = std::chrono::milliseconds(2000);
constexpr unsigned kLongestDoubling = 5; // 100 ms doubled five times passes the bound
constexpr auto kForgetAfter = std::chrono::seconds(60);

} // namespace

std::chrono::milliseconds HelloThrottle::DelayFor(const std::string& address, Clock::time_point now)
{
    ForgetQuiet(now);
    const auto found = records_.find(address);
    if (found == records_.end() || found->second.failures < kFreeFailures) {
        return std::chrono::milliseconds(0);
    }
    // With three free failures: 3 failures give 0 doublings (100 ms), 4 give 200 ms, 5 give 400
    // ms; from 8 on, the doublings stop at 5 (3200 ms), which the bound cuts to 2000 ms.
    const unsigned doublings = std::min(found->second.failures - kFreeFailures, kLongestDoubling);
    return std::min<std::chrono::milliseconds>(kFirstDelay * (1u << doublings), kLongestDelay);
}

void HelloThrottle::Failed(const std::string& address, Clock::time_point now)
{
    Record& record = records_[address];
    ++record.failures;
    record.last = now;
}

void HelloThrottle::Succeeded(const std::string& address) { records_.erase(address); }

void HelloThrottle::ForgetQuiet(Clock::time_point now)
{
    for (auto record = records_.begin(); record != records_.end();) {
        // erase returns the next iterator, so the loop advances the same way whether or not it
        // erases.
        record = now - record->second.last > kForgetAfter ? records_.erase(record) : std::next(record);
    }
}

} // namespace TarnLinkNet
