#ifndef TARNLINK_NET_HELLO_THROTTLE_H
#define TARNLINK_NET_HELLO_THROTTLE_H

#include <chrono>
#include <map>
#include <string>

namespace TarnLinkNet {

// Slows an address that keeps failing its hellos: after a few failures each
// refusal waits, twice as long each time up to a bound, so that guessing
// tokens costs time. A success, or a quiet minute, forgets the address.
// Used on the server's network thread only.
class HelloThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // How long the refusal of the next failed hello from address waits.
    std::chrono::milliseconds DelayFor(const std::string& address, Clock::time_point now);
    void Failed(const std::string& address, Clock::time_point now);
    void Succeeded(const std::string& address);

private:
    struct Record {
        unsigned failures = 0;
        Clock::time_point last;
    };
    void ForgetQuiet(Clock::time_point now);

    std::map<std::string, Record> records_;
};

} // namespace TarnLinkNet

#endif
