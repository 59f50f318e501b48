#ifndef TARNLINK_TARNBASICCONDUIT_H
#define TARNLINK_TARNBASICCONDUIT_H

/// @file TarnBasicConduit.h
/// A conduit with its locking done: a host derives from it and writes only
/// Transmit.
///
/// @code
/// class LoopbackConduit : public TarnLink::TarnBasicConduit {
/// public:
///     bool Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
///                   TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override
///     {
///         // send request's packet to the hardware, write its answer into *response
///         return true;
///     }
/// };
/// @endcode
///
/// Thread safety: Lock and Unlock may be called from any thread; the lock is
/// recursive, as the library needs of every conduit.

#include <mutex>

#include "tarnlink/TarnHostInterfaces.h"

namespace TarnLink {

// Header-only, so its virtual members are inline: clang's note that its
// vtable is emitted wherever it is used is the price of adding nothing to the
// library's binary interface.
#if defined(__clang__)
#    pragma clang diagnostic push
#    pragma clang diagnostic ignored "-Wweak-vtables"
#endif

/// A TarnConduit whose Lock and Unlock hold a recursive mutex of its own and
/// whose CommandSucceeded does nothing. Header-only: it adds nothing to the
/// library's binary interface.
class TarnBasicConduit : public TarnConduit {
public:
    /// A conduit with its mutex unlocked.
    TarnBasicConduit() : mutex_() {}
    TarnBasicConduit(const TarnBasicConduit&) = delete;
    TarnBasicConduit& operator=(const TarnBasicConduit&) = delete;

    /// Does nothing; override to hear of each command that succeeded
    /// through this conduit.
    void CommandSucceeded(TarnCommand& command) override { static_cast<void>(command); }
    /// Takes the conduit's recursive mutex; the thread that holds it may take
    /// it again. May throw std::system_error, as std::recursive_mutex::lock does.
    void Lock() override { mutex_.lock(); }
    /// Releases the mutex once; only the thread that holds it may call it.
    void Unlock() override { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

#if defined(__clang__)
#    pragma clang diagnostic pop
#endif

} // namespace TarnLink

#endif
