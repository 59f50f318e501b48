// Listeners made from the host's callbacks: one C++ listener for each
// callback that is set, installed and removed together.

#include <memory>
#include <vector>

#include "c_api/handles.h"
#include "c_api/packet_bytes.h"
#include "tarnlink/TarnCommandFactory.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::TarnCommandFactory;

namespace {
// The struct_size check rejects a caller whose struct is smaller than this build's
// tl_listener_callbacks.
constexpr char kCallbacksTooSmall[] = "struct_size is smaller than tl_listener_callbacks";
constexpr char kNoCallback[] = "the listener callbacks set no callback";
constexpr char kAnswerTooLarge[] = "the listener's answer is larger than TL_MAX_PACKET_SIZE";

class CompileCallback final : public TarnLink::TarnCompileListener {
public:
    explicit CompileCallback(const tl_listener_callbacks& callbacks) : callbacks_(callbacks) {}
    void CommandCompiled(TarnLink::TarnCommand& command, bool& proceed, bool& succeedIfStopped) override
    {
        // The bool references are shown to the C host as ints that start at their current values.
        // Any nonzero value the host leaves is read back as true.
        int proceedFlag = proceed ? 1 : 0;
        int succeedFlag = succeedIfStopped ? 1 : 0;
        callbacks_.compiled(callbacks_.user, HandleOf(command), &proceedFlag, &succeedFlag);
        proceed = proceedFlag != 0;
        succeedIfStopped = succeedFlag != 0;
    }

private:
    // Each listener keeps its own copy of the whole callback struct, including user, so the host's
    // struct can go away after tl_listener_install.
    tl_listener_callbacks callbacks_;
};

class TransmitCallback final : public TarnLink::TarnTransmitListener {
public:
    explicit TransmitCallback(const tl_listener_callbacks& callbacks) : callbacks_(callbacks) {}
    void AboutToTransmit(TarnLink::TarnCommand& command, TarnLink::TarnCommandByteCode& request,
                         TarnLink::TarnCommandByteCode& response, bool& proceed, bool& useResponse,
                         TarnLink::TarnConduit* /*conduit*/) override
    {
        const PacketView sent = BytesOf(request);
        // This mirrors HostConduit::Transmit: a scratch buffer of TL_MAX_PACKET_SIZE bytes, filled
        // by the host, whose reported length is checked before use.
        std::vector<std::uint8_t> answer(TL_MAX_PACKET_SIZE);
        std::size_t answerSize = 0;
        int proceedFlag = proceed ? 1 : 0;
        int useFlag = useResponse ? 1 : 0;
        callbacks_.about_to_transmit(callbacks_.user, HandleOf(command), sent.data, sent.size, answer.data(),
                                     answer.size(), &answerSize, &proceedFlag, &useFlag);
        if (answerSize > answer.size()) {
            // The oversize failure comes before proceed and useResponse are written, so they keep
            // their incoming values.
            Fail(kAnswerTooLarge);
        }
        proceed = proceedFlag != 0;
        useResponse = useFlag != 0;
        // The host's bytes replace the response only when the host leaves useFlag nonzero;
        // otherwise response is left as it came in, and answerSize is ignored.
        if (useResponse) {
            StoreBytes(response, answer.data(), answerSize);
        }
    }
    // The priority is the transmit_priority copied at construction, so a later change in the
    // host's struct has no effect.
    std::int32_t GetPriority() const override { return callbacks_.transmit_priority; }

private:
    tl_listener_callbacks callbacks_;
};

class ExecuteCallback final : public TarnLink::TarnExecutionListener {
public:
    explicit ExecuteCallback(const tl_listener_callbacks& callbacks) : callbacks_(callbacks) {}
    void CommandExecuted(TarnLink::TarnCommand& command) override
    {
        callbacks_.executed(callbacks_.user, HandleOf(command));
    }

private:
    tl_listener_callbacks callbacks_;
};

} // namespace

// The listeners of one tl_listener_install.
struct tl_listener {
    // Each pointer is null when its callback was not set, and Install and Remove skip the null
    // ones.
    std::unique_ptr<CompileCallback> compiled;
    std::unique_ptr<TransmitCallback> transmitting;
    std::unique_ptr<ExecuteCallback> executed;

    void Install()
    {
        if (compiled) {
            TarnCommandFactory::InstallTarnCompileListener(compiled.get());
        }
        if (transmitting) {
            TarnCommandFactory::InstallTarnTransmitListener(transmitting.get());
        }
        if (executed) {
            TarnCommandFactory::InstallTarnExecutionListener(executed.get());
        }
    }

    // This is also called after a partial Install, when not every listener may have been installed
    // yet.
    void Remove()
    {
        if (compiled) {
            TarnCommandFactory::RemoveTarnCompileListener(compiled.get());
        }
        if (transmitting) {
            TarnCommandFactory::RemoveTarnTransmitListener(transmitting.get());
        }
        if (executed) {
            TarnCommandFactory::RemoveTarnExecutionListener(executed.get());
        }
    }
};

extern "C" {

tl_listener* tl_listener_install(const tl_listener_callbacks* callbacks)
{
    return Guarded<tl_listener*>(nullptr, [&] {
        // struct_size is checked before any other field is read, so the fields read below lie
        // within the caller's struct.
        if (NotNull(callbacks, "callbacks")->struct_size < sizeof(tl_listener_callbacks)) {
            Fail(kCallbacksTooSmall);
        }
        if (callbacks->compiled == nullptr && callbacks->about_to_transmit == nullptr &&
            callbacks->executed == nullptr) {
            Fail(kNoCallback);
        }
        // The unique_ptr owns the listener until release, so if Install throws, the rethrow frees
        // it along with its callbacks.
        auto listener = std::make_unique<tl_listener>();
        if (callbacks->compiled != nullptr) {
            listener->compiled = std::make_unique<CompileCallback>(*callbacks);
        }
        if (callbacks->about_to_transmit != nullptr) {
            listener->transmitting = std::make_unique<TransmitCallback>(*callbacks);
        }
        if (callbacks->executed != nullptr) {
            listener->executed = std::make_unique<ExecuteCallback>(*callbacks);
        }
        try {
            listener->Install();
        } catch (...) {
            listener->Remove(); // a failure leaves no part of it behind
            throw;
        }
        // From here the caller owns the handle; tl_listener_remove takes the listeners out of the
        // factory and deletes it.
        return listener.release();
    });
}

int tl_listener_remove(tl_listener* listener)
{
    return GuardedTruth([&] {
        // A null handle counts as nothing to remove and succeeds.
        if (listener == nullptr) {
            return true;
        }
        // The listeners are removed from the factory before the delete, so the factory keeps no
        // pointer to freed listeners.
        listener->Remove();
        delete listener;
        return true;
    });
}

} // extern "C"
