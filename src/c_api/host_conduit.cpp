/*
 * Adapts a C host's table of callbacks into a TarnConduit, each override calling the matching
 * callback with the host's user pointer. Transmit lends the host a scratch buffer of
 * TL_MAX_PACKET_SIZE bytes and keeps only as many bytes as the host reports. CommandSucceeded,
 * Lock and Unlock do nothing when their callback is null. The callbacks are copied at
 * construction, so the caller's struct need not outlive the conduit.
 */
#include "c_api/host_conduit.h"

#include <vector>

#include "c_api/handles.h"
#include "c_api/packet_bytes.h"

namespace TarnLinkPrivate {
namespace CApi {
namespace {
constexpr char kAnswerTooLarge[] = "the conduit's answer is larger than TL_MAX_PACKET_SIZE";
} // namespace

HostConduit::HostConduit(const tl_conduit_callbacks& callbacks) : callbacks_(callbacks) {}

bool HostConduit::Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                           TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec)
{
    const PacketView sent = BytesOf(request);
    // A fresh buffer is allocated on each call; the host writes its answer into it and reports the
    // length in answerSize.
    std::vector<std::uint8_t> answer(TL_MAX_PACKET_SIZE);
    std::size_t answerSize = 0;
    // A null command name reaches the host as an empty string, so the callback always receives a C
    // string.
    const int transmitted = callbacks_.transmit(callbacks_.user, commandName != nullptr ? commandName : "", sent.data,
                                                sent.size, answer.data(), answer.size(), &answerSize, timeoutMillisec);
    // An oversized reported length fails before any byte is stored, whatever the callback
    // returned.
    if (answerSize > answer.size()) {
        Fail(kAnswerTooLarge);
    }
    if (response != nullptr) {
        StoreBytes(*response, answer.data(), answerSize);
    }
    // When response is null, the answer is discarded and only the callback's result counts: any
    // nonzero value is success.
    return transmitted != 0;
}

void HostConduit::CommandSucceeded(TarnLink::TarnCommand& command)
{
    if (callbacks_.command_succeeded != nullptr) {
        callbacks_.command_succeeded(callbacks_.user, HandleOf(command));
    }
}

void HostConduit::Lock()
{
    // With neither lock nor unlock set, this conduit does no locking of its own.
    if (callbacks_.lock != nullptr) {
        callbacks_.lock(callbacks_.user);
    }
}

void HostConduit::Unlock()
{
    if (callbacks_.unlock != nullptr) {
        callbacks_.unlock(callbacks_.user);
    }
}

} // namespace CApi
} // namespace TarnLinkPrivate
