/*
 * Implements an in-process virtual device conduit. Transmit extracts the request bytes, and
 * Exchange lets the fault plan decide whether the responder's answer is delivered, lost, delayed
 * or damaged. Every exchange is then appended to a log trimmed from its oldest end. All state sits
 * behind one recursive mutex that each public method takes and that Lock and Unlock expose. A
 * thread holding Lock can therefore still call the other methods, and the identity, faults and
 * stored data can change between transmissions.
 */
#include "tarnlink/TarnVirtualDevice.h"

#include <chrono>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "fault_plan.h"
#include "packet_responder.h"

namespace TarnLink {

using TarnLinkVirtual::Bytes;

struct TarnVirtualDevice::State {
    // What the device answers to a packet, and whether Transmit succeeds.
    struct Outcome {
        Bytes answer;
        bool transmitted = true;
    };

    Outcome Exchange(const char* commandName, const Bytes& packet, std::uint32_t timeoutMillisec);

    // Recursive so that a thread holding Lock can still call methods that lock again.
    mutable std::recursive_mutex mutex;
    TarnLinkVirtual::DeviceIdentity identity;
    TarnLinkVirtual::PacketResponder responder;
    TarnLinkVirtual::FaultPlan faults;
    std::deque<VirtualPacketExchange> log;
    // Unlimited by default; a limit of 0 keeps no exchanges at all.
    std::size_t logLimit = std::numeric_limits<std::size_t>::max();

    void KeepWithinLimit()
    {
        while (log.size() > logLimit) {
            log.pop_front();
        }
    }
};

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

Bytes PacketBytes(const TarnCommandByteCode& byteCode)
{
    unsigned char* buffer = nullptr;
    std::size_t length = 0;
    // A request whose buffer or length cannot be read is sent on as an empty packet.
    if (!byteCode.GetPacketByteCodeBuffer(&buffer) || !byteCode.GetPacketByteCodeBufferLength(&length)) {
        return Bytes();
    }
    return Bytes(buffer, buffer + length);
}

// The answer that stands for no answer at all, as a conduit reports it.
Bytes LostAnswer(unsigned char status) { return TarnLinkVirtual::StatusAnswer(nullptr, 0, status); }

} // namespace

TarnVirtualDevice::TarnVirtualDevice(const char* hardwareType) : state_(std::make_unique<State>())
{
    SetHardwareType(hardwareType);
}

TarnVirtualDevice::~TarnVirtualDevice() = default;

void TarnVirtualDevice::SetHardwareType(const char* hardwareType)
{
    Guard guard(state_->mutex);
    // A null type is stored as the empty string.
    state_->identity.hardwareType = hardwareType != nullptr ? hardwareType : "";
}

std::string TarnVirtualDevice::GetHardwareType() const
{
    Guard guard(state_->mutex);
    return state_->identity.hardwareType;
}

void TarnVirtualDevice::AddSubcomponent(const char* typeId)
{
    Guard guard(state_->mutex);
    if (typeId != nullptr) {
        state_->identity.subcomponents.emplace_back(typeId);
    }
}

void TarnVirtualDevice::ClearSubcomponents()
{
    Guard guard(state_->mutex);
    state_->identity.subcomponents.clear();
}

std::vector<std::string> TarnVirtualDevice::GetSubcomponents() const
{
    Guard guard(state_->mutex);
    return state_->identity.subcomponents;
}

void TarnVirtualDevice::InjectFault(VirtualFault fault, std::uint32_t commandCount, std::uint32_t delayMillisec)
{
    Guard guard(state_->mutex);
    state_->faults.AddForNextCommands(TarnLinkVirtual::PlannedFault{fault, delayMillisec}, commandCount);
}

void TarnVirtualDevice::InjectFaultForCommand(const char* commandName, VirtualFault fault, std::uint32_t delayMillisec)
{
    Guard guard(state_->mutex);
    state_->faults.AddForCommand(commandName, TarnLinkVirtual::PlannedFault{fault, delayMillisec});
}

void TarnVirtualDevice::ClearFaults()
{
    Guard guard(state_->mutex);
    state_->faults.Clear();
}

std::vector<VirtualPacketExchange> TarnVirtualDevice::GetPacketLog() const
{
    Guard guard(state_->mutex);
    return {state_->log.begin(), state_->log.end()};
}

std::vector<VirtualPacketExchange> TarnVirtualDevice::TakePacketLog()
{
    Guard guard(state_->mutex);
    // Moves the exchanges out, then clears the deque of the moved-from entries.
    std::vector<VirtualPacketExchange> taken(std::make_move_iterator(state_->log.begin()),
                                             std::make_move_iterator(state_->log.end()));
    state_->log.clear();
    return taken;
}

void TarnVirtualDevice::ClearPacketLog()
{
    Guard guard(state_->mutex);
    state_->log.clear();
}

void TarnVirtualDevice::SetPacketLogLimit(std::size_t exchanges)
{
    Guard guard(state_->mutex);
    state_->logLimit = exchanges;
    // Trimming applies at once; for example, with 10 exchanges logged, a limit of 3 keeps the last
    // 3.
    state_->KeepWithinLimit();
}

void TarnVirtualDevice::ClearStoredData()
{
    Guard guard(state_->mutex);
    state_->responder.Clear();
}

bool TarnVirtualDevice::Transmit(const char* commandName, const TarnCommandByteCode& request,
                                 TarnCommandByteCode* response, std::uint32_t timeoutMillisec)
{
    Guard guard(state_->mutex);
    Bytes packet = PacketBytes(request);
    State::Outcome outcome = state_->Exchange(commandName, packet, timeoutMillisec);
    // Without a response buffer, the exchange counts as not transmitted, but its answer is still
    // logged.
    if (response == nullptr) {
        outcome.transmitted = false;
    } else {
        response->Clear();
        response->CopyByteCodePacketBuffer(outcome.answer.data(), outcome.answer.size());
    }
    state_->log.push_back(VirtualPacketExchange{commandName != nullptr ? commandName : "", std::move(packet),
                                                std::move(outcome.answer), outcome.transmitted});
    // Trimming follows each push, so the log never holds more than logLimit entries after a call.
    state_->KeepWithinLimit();
    return outcome.transmitted;
}

// A packet lost to a fault gets no answer from the box; a damaged answer is
// the box's own answer, damaged on the way back.
TarnVirtualDevice::State::Outcome TarnVirtualDevice::State::Exchange(const char* commandName, const Bytes& packet,
                                                                     std::uint32_t timeoutMillisec)
{
    // The layout is resolved first so that a fault aimed at a command can match either the name
    // given or the name found from the packet.
    const auto* layout = responder.Resolve(commandName, packet.data(), packet.size());
    TarnLinkVirtual::PlannedFault fault;
    if (!faults.Take(commandName, layout != nullptr ? layout->name.c_str() : nullptr, &fault)) {
        return Outcome{responder.Answer(layout, packet.data(), packet.size(), identity), true};
    }
    if (fault.fault == VirtualFault::kDelay) {
        // A delay longer than a nonzero timeout sleeps only for the timeout and becomes a
        // time-out. For example, a delay of 500 with a timeout of 200 sleeps 200 and loses the
        // answer. A timeout of 0 never makes a delay late.
        const bool late = timeoutMillisec > 0 && fault.delayMillisec > timeoutMillisec;
        // The sleep happens while the mutex is held, so other calls on this device wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(late ? timeoutMillisec : fault.delayMillisec));
        if (late) {
            fault.fault = VirtualFault::kTimeOut;
        }
    }
    switch (fault.fault) {
    case VirtualFault::kTimeOut:
        return Outcome{LostAnswer(TarnLinkVirtual::kStatusTimeOut), false};
    case VirtualFault::kTransmitFailure:
        return Outcome{LostAnswer(TarnLinkVirtual::kStatusTransmitFailure), false};
    case VirtualFault::kNotSupported:
        // Built from the request itself, so it counts as transmitted.
        return Outcome{
            TarnLinkVirtual::StatusAnswer(packet.data(), packet.size(), TarnLinkVirtual::kStatusNotSupported), true};
    case VirtualFault::kShortAnswer:
    case VirtualFault::kCorruptAnswer:
    case VirtualFault::kDelay:
        // These cases fall through to the box's normal answer; a delay that was not late is
        // answered normally.
        break;
    }
    Bytes answer = responder.Answer(layout, packet.data(), packet.size(), identity);
    if (fault.fault == VirtualFault::kShortAnswer) {
        // A short answer loses its last byte, and a corrupt one has its first byte inverted, for
        // example 0x5A becomes 0xA5.
        answer.pop_back();
    } else if (fault.fault == VirtualFault::kCorruptAnswer) {
        answer[0] = static_cast<unsigned char>(~answer[0]);
    }
    return Outcome{std::move(answer), true};
}

void TarnVirtualDevice::CommandSucceeded(TarnCommand& /*command*/) {}

// Holds the device across several calls; each Lock needs a matching Unlock on the same thread.
void TarnVirtualDevice::Lock() { state_->mutex.lock(); }

void TarnVirtualDevice::Unlock() { state_->mutex.unlock(); }

} // namespace TarnLink
