/*
 * Owns at most one running ServerRun for a device and starts, stops and queries it under one
 * mutex. Start builds the run from the stored options only when none exists. Stop takes the run
 * out under the lock and destroys it outside, so the getters meanwhile report a stopped server:
 * not running, port 0, no connections. SetTokens updates both the stored options and any live run,
 * and the destructor calls Stop.
 */
#include <mutex>

#include "server_run.h"
#include "tarnlink/TarnNetwork.h"

namespace TarnLink {
namespace Net {

struct DeviceServer::State {
    State(TarnConduit& served, DeviceServerOptions given) : device(served), options(std::move(given)) {}

    TarnConduit& device;
    DeviceServerOptions options;
    mutable std::mutex mutex; // guards run and options
    std::unique_ptr<TarnLinkNet::ServerRun> run;
};

DeviceServer::DeviceServer(TarnConduit& device, DeviceServerOptions options)
    : state_(std::make_unique<State>(device, std::move(options)))
{
}

DeviceServer::~DeviceServer() { Stop(); }

void DeviceServer::Start()
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    if (state_->run == nullptr) {
        // A second Start while running does nothing; a new run takes the options as they stand,
        // including tokens set earlier by SetTokens.
        state_->run = std::make_unique<TarnLinkNet::ServerRun>(state_->device, state_->options);
    }
}

void DeviceServer::Stop()
{
    std::unique_ptr<TarnLinkNet::ServerRun> ending;
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        // From here run is null, so IsRunning is false and GetPort returns 0 before the old run
        // has finished.
        ending = std::move(state_->run);
    }
    ending.reset(); // outside the lock: the getters answer while it winds down
}

bool DeviceServer::IsRunning() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->run != nullptr;
}

std::uint16_t DeviceServer::GetPort() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->run != nullptr ? state_->run->Port() : 0;
}

std::size_t DeviceServer::GetConnectionCount() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->run != nullptr ? state_->run->ConnectionCount() : 0;
}

void DeviceServer::SetTokens(std::vector<AccessToken> tokens)
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    // Copied, not moved, because the argument is still needed for the live run below.
    state_->options.tokens = tokens; // for the next Start
    if (state_->run != nullptr) {
        state_->run->SetTokens(std::move(tokens));
    }
}

} // namespace Net
} // namespace TarnLink
