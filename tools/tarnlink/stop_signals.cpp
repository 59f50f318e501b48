/*
 * Waits for a stopping signal on an asio context of its own. The signal set is registered at
 * construction, and each SIGHUP runs reload and re-arms the wait. Wait returns once a handler
 * finishes without re-arming, because run then has no work left.
 */
#include "stop_signals.h"

#include <asio.hpp>
#include <csignal>

namespace TarnLinkTool {

struct StopSignals::State {
    void Arm()
    {
        signals.async_wait([this](const asio::error_code& error, int signal) {
#ifdef SIGHUP
            if (!error && signal == SIGHUP) {
                reload();
                Arm();
            }
#else
            static_cast<void>(error);
            static_cast<void>(signal);
#endif
        });
    }

    asio::io_context io;
    asio::signal_set signals{io, SIGINT, SIGTERM};
    std::function<void()> reload;
};

StopSignals::StopSignals(std::function<void()> reload) : state_(std::make_unique<State>())
{
    state_->reload = std::move(reload);
#ifdef SIGHUP
    if (state_->reload) {
        state_->signals.add(SIGHUP);
    }
#endif
    state_->Arm();
}

StopSignals::~StopSignals() = default;

void StopSignals::Wait() { state_->io.run(); }

} // namespace TarnLinkTool
