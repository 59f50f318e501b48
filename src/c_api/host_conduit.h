#ifndef TARNLINK_C_API_HOST_CONDUIT_H
#define TARNLINK_C_API_HOST_CONDUIT_H

// A conduit whose work is done by the C host's callbacks.

#include "tarnlink/TarnHostInterfaces.h"
#include "tarnlink/tarnlink.h"

namespace TarnLinkPrivate {
namespace CApi {

class HostConduit final : public TarnLink::TarnConduit {
public:
    explicit HostConduit(const tl_conduit_callbacks& callbacks);

    bool Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override;
    void CommandSucceeded(TarnLink::TarnCommand& command) override;
    void Lock() override;
    void Unlock() override;

private:
    tl_conduit_callbacks callbacks_;
};

} // namespace CApi
} // namespace TarnLinkPrivate

#endif
