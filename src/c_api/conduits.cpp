// Conduits: the host's own, made from callbacks, and any conduit's place in
// the library's table.

#include <memory>

#include "c_api/handles.h"
#include "c_api/host_conduit.h"
#include "c_api/packet_bytes.h"
#include "c_api/text_out.h"
#include "tarnlink/TarnCommandFactory.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::TarnCommandFactory;

namespace {
constexpr char kNoTransmit[] = "the conduit callbacks have no transmit function";
// The callbacks carry their own size. One smaller than this struct is refused before transmit, or
// any other field past struct_size, is read.
constexpr char kCallbacksTooSmall[] = "struct_size is smaller than tl_conduit_callbacks";
constexpr char kNotInstalled[] = "the conduit could not be installed under id ";
constexpr char kNotRemoved[] = "no conduit is installed under id ";
constexpr char kNotOverridden[] = "the conduit could not be made current";
constexpr char kNotTransmitted[] = "the conduit did not transmit the packet";
} // namespace

extern "C" {

// transmit is the one callback this call requires. The handle wraps a HostConduit built from the
// callbacks.
tl_conduit* tl_conduit_new(const tl_conduit_callbacks* callbacks)
{
    return Guarded<tl_conduit*>(nullptr, [&] {
        if (NotNull(callbacks, "callbacks")->struct_size < sizeof(tl_conduit_callbacks)) {
            Fail(kCallbacksTooSmall);
        }
        if (callbacks->transmit == nullptr) {
            Fail(kNoTransmit);
        }
        return HandleOf(new HostConduit(*callbacks));
    });
}

// The handle is deleted through the TarnConduit type.
void tl_conduit_free(tl_conduit* conduit)
{
    GuardedVoid([&] { delete reinterpret_cast<TarnLink::TarnConduit*>(conduit); });
}

// A refused install fails with the id in the message, for example "...installed under id 3".
int tl_install_conduit(tl_conduit* conduit, int32_t conduit_id)
{
    return GuardedTruth([&] {
        if (!TarnCommandFactory::InstallTargetConduit(&ConduitOf(conduit), conduit_id)) {
            Fail(kNotInstalled + std::to_string(conduit_id));
        }
        return true;
    });
}

// A refused removal fails with the id in the message.
int tl_remove_conduit(tl_conduit* conduit, int32_t conduit_id)
{
    return GuardedTruth([&] {
        if (!TarnCommandFactory::RemoveTargetConduit(&ConduitOf(conduit), conduit_id)) {
            Fail(kNotRemoved + std::to_string(conduit_id));
        }
        return true;
    });
}

int tl_override_conduit(tl_conduit* conduit)
{
    return GuardedTruth([&] {
        if (!TarnCommandFactory::OverrideConduit(&ConduitOf(conduit))) {
            Fail(kNotOverridden);
        }
        return true;
    });
}

tl_conduit* tl_current_conduit(void)
{
    // Null is the failure answer.
    return Guarded<tl_conduit*>(nullptr, [] { return HandleOf(TarnCommandFactory::GetConduit()); });
}

tl_conduit* tl_conduit_by_id(int32_t conduit_id)
{
    return Guarded<tl_conduit*>(nullptr, [&] { return HandleOf(TarnCommandFactory::GetConduitFromID(conduit_id)); });
}

// 0 is both the count of an empty table and the failure answer.
int32_t tl_conduit_count(void)
{
    return Guarded(0, [] { return TarnCommandFactory::GetConduitListSize(); });
}

// The request bytes are stored into a byte code, sent under the command name with the given
// timeout, and the answer bytes are copied to response.
int tl_conduit_transmit(tl_conduit* conduit, const char* command_name, const uint8_t* request, size_t request_size,
                        uint8_t* response, size_t capacity, size_t* response_size, uint32_t timeout_millisec)
{
    return GuardedTruth([&] {
        TarnLink::TarnConduit& target = ConduitOf(conduit);
        TarnLink::TarnCommandByteCode sent;
        StoreBytes(sent, request, request_size);
        TarnLink::TarnCommandByteCode answer;
        const bool transmitted = target.Transmit(command_name, sent, &answer, timeout_millisec);
        // The answer is copied out before a failed transmission is reported, so whatever answer
        // bytes the conduit left reach the caller even when the call answers 0.
        const PacketView bytes = BytesOf(answer);
        CopyBytesOut(bytes.data, bytes.size, response, capacity, response_size);
        if (!transmitted) {
            Fail(kNotTransmitted);
        }
        return true;
    });
}

int tl_conduit_command_succeeded(tl_conduit* conduit, tl_command* command)
{
    return GuardedTruth([&] {
        ConduitOf(conduit).CommandSucceeded(CommandOf(command));
        return true;
    });
}

// Lock and Unlock go straight to the conduit, and pairing them is left to the caller.
int tl_conduit_lock(tl_conduit* conduit)
{
    return GuardedTruth([&] {
        ConduitOf(conduit).Lock();
        return true;
    });
}

int tl_conduit_unlock(tl_conduit* conduit)
{
    return GuardedTruth([&] {
        ConduitOf(conduit).Unlock();
        return true;
    });
}

} // extern "C"
