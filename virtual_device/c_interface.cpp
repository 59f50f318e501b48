// The virtual device for C hosts: tarnlink_virtual.h.

#include <memory>
#include <vector>

#include "c_api/boundary.h"
#include "tarnlink/TarnVirtualDevice.h"
#include "tarnlink/tarnlink_virtual.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::TarnVirtualDevice;
using TarnLink::VirtualFault;

namespace {
constexpr char kNotVirtual[] = "the conduit is not a virtual device";
constexpr char kUnknownFault[] = "no such fault: ";
constexpr char kIndexOutOfRange[] = "index out of range: ";

TarnVirtualDevice& DeviceOf(tl_conduit* device)
{
    // The handle is the TarnConduit pointer made by tl_virtual_device_new, so it is reinterpreted
    // back first. The dynamic_cast then rejects any other kind of conduit, and NotNull rejects a
    // null handle.
    auto* virtualDevice =
        dynamic_cast<TarnVirtualDevice*>(reinterpret_cast<TarnLink::TarnConduit*>(NotNull(device, "device")));
    if (virtualDevice == nullptr) {
        Fail(kNotVirtual);
    }
    return *virtualDevice;
}

VirtualFault FaultOf(std::int32_t fault)
{
    // Maps the C fault constants one to one onto VirtualFault. Any other value fails with its
    // number in the message, for example "no such fault: 99".
    switch (fault) {
    case TL_FAULT_TIME_OUT:
        return VirtualFault::kTimeOut;
    case TL_FAULT_NOT_SUPPORTED:
        return VirtualFault::kNotSupported;
    case TL_FAULT_TRANSMIT_FAILURE:
        return VirtualFault::kTransmitFailure;
    case TL_FAULT_SHORT_ANSWER:
        return VirtualFault::kShortAnswer;
    case TL_FAULT_CORRUPT_ANSWER:
        return VirtualFault::kCorruptAnswer;
    case TL_FAULT_DELAY:
        return VirtualFault::kDelay;
    default:
        Fail(kUnknownFault + std::to_string(fault));
    }
}

// Adapts a body that returns nothing to GuardedTruth. The lambda returns true once the body has
// run, so only a failure in DeviceOf or in the body changes the result.
template <class Body>
int WithDevice(tl_conduit* device, Body&& body)
{
    return GuardedTruth([&] {
        body(DeviceOf(device));
        return true;
    });
}
} // namespace

// The log owns the exchanges taken from the device, so its names and packets stay readable until
// tl_packet_log_free, whatever happens to the device.
struct tl_packet_log {
    std::vector<TarnLink::VirtualPacketExchange> exchanges;

    // The exchange at index; a failure past the end.
    const TarnLink::VirtualPacketExchange* At(std::size_t index) const
    {
        // Indexes run from 0 to count - 1; for example, index 3 of a log of 3 fails with "index
        // out of range: 3".
        if (index >= exchanges.size()) {
            Fail(kIndexOutOfRange + std::to_string(index));
        }
        return &exchanges[index];
    }
};

namespace {
// An empty packet yields nullptr with size 0. size may be null when the caller wants only the
// bytes.
const std::uint8_t* PacketOf(const std::vector<unsigned char>& packet, std::size_t* size)
{
    if (size != nullptr) {
        *size = packet.size();
    }
    return packet.empty() ? nullptr : packet.data();
}
} // namespace

extern "C" {

tl_conduit* tl_virtual_device_new(const char* hardware_type)
{
    return Guarded<tl_conduit*>(nullptr, [&] {
        // Converted to TarnConduit before the reinterpret_cast, so the handle holds the base
        // pointer that DeviceOf expects.
        TarnLink::TarnConduit* device = new TarnVirtualDevice(hardware_type);
        return reinterpret_cast<tl_conduit*>(device);
    });
}

int tl_virtual_device_set_hardware_type(tl_conduit* device, const char* hardware_type)
{
    // hardware_type is not checked for null here; SetHardwareType stores null as an empty string.
    return WithDevice(device, [&](TarnVirtualDevice& box) { box.SetHardwareType(hardware_type); });
}

int tl_virtual_device_add_subcomponent(tl_conduit* device, const char* type_id)
{
    // Unlike the hardware type, a null type_id is rejected before it reaches the device.
    return WithDevice(device, [&](TarnVirtualDevice& box) { box.AddSubcomponent(NotNull(type_id, "type_id")); });
}

int tl_virtual_device_clear_subcomponents(tl_conduit* device)
{
    return WithDevice(device, [](TarnVirtualDevice& box) { box.ClearSubcomponents(); });
}

int tl_virtual_device_inject_fault(tl_conduit* device, int32_t fault, uint32_t command_count, uint32_t delay_millisec)
{
    return WithDevice(device,
                      [&](TarnVirtualDevice& box) { box.InjectFault(FaultOf(fault), command_count, delay_millisec); });
}

int tl_virtual_device_inject_fault_for_command(tl_conduit* device, const char* command_name, int32_t fault,
                                               uint32_t delay_millisec)
{
    return WithDevice(device, [&](TarnVirtualDevice& box) {
        box.InjectFaultForCommand(NotNull(command_name, "command_name"), FaultOf(fault), delay_millisec);
    });
}

int tl_virtual_device_clear_faults(tl_conduit* device)
{
    return WithDevice(device, [](TarnVirtualDevice& box) { box.ClearFaults(); });
}

int tl_virtual_device_clear_stored_data(tl_conduit* device)
{
    return WithDevice(device, [](TarnVirtualDevice& box) { box.ClearStoredData(); });
}

tl_packet_log* tl_virtual_device_take_log(tl_conduit* device)
{
    return Guarded<tl_packet_log*>(nullptr, [&] {
        auto log = std::make_unique<tl_packet_log>();
        // Taking empties the device's log, so a second call returns only the exchanges made since
        // the first.
        log->exchanges = DeviceOf(device).TakePacketLog();
        // Ownership passes to the caller only after the log is filled; if anything fails earlier,
        // the unique_ptr frees the log.
        return log.release();
    });
}

void tl_packet_log_free(tl_packet_log* log)
{
    GuardedVoid([&] { delete log; });
}

size_t tl_packet_log_count(const tl_packet_log* log)
{
    return Guarded<size_t>(0, [&] { return NotNull(log, "log")->exchanges.size(); });
}

const char* tl_packet_log_command_name(const tl_packet_log* log, size_t index)
{
    // The returned string belongs to the log and stays valid until tl_packet_log_free.
    return Guarded<const char*>(nullptr, [&] { return NotNull(log, "log")->At(index)->commandName.c_str(); });
}

const uint8_t* tl_packet_log_request(const tl_packet_log* log, size_t index, size_t* size)
{
    return Guarded<const uint8_t*>(nullptr, [&] { return PacketOf(NotNull(log, "log")->At(index)->request, size); });
}

const uint8_t* tl_packet_log_response(const tl_packet_log* log, size_t index, size_t* size)
{
    return Guarded<const uint8_t*>(nullptr, [&] { return PacketOf(NotNull(log, "log")->At(index)->response, size); });
}

int tl_packet_log_transmitted(const tl_packet_log* log, size_t index)
{
    return GuardedTruth([&] { return NotNull(log, "log")->At(index)->transmitted; });
}

} // extern "C"
