#ifndef TARNLINK_TARNVIRTUALDEVICE_H
#define TARNLINK_TARNVIRTUALDEVICE_H

/// @file TarnVirtualDevice.h
/// A conduit that behaves like a box of a chosen hardware type, so that a host
/// can be developed and tested before the hardware is on the desk. It lives in
/// its own library, tarnlink_virtual (CMake target TarnLink::tarnlink_virtual).
///
/// @code
/// TarnLink::TarnVirtualDevice device("StudioBox");
/// TarnLink::ScopedConduit installed(device, 1);
/// device.InjectFault(TarnLink::VirtualFault::kTimeOut); // the next packet times out
/// @endcode
///
/// Thread safety: every member of TarnLink::TarnVirtualDevice is safe to call
/// from several threads. Lock is re-entrant.

// The device answers the identification commands with its hardware type and
// sub-components, remembers the data of every send command (keyed by the
// values of the command's request-data parameters) and answers request-data
// commands with it, takes part in meta command sequences both ways, and
// refuses malformed packets and unknown commands. A packet handed over without
// a command name (null or empty), as a device server hands it over, is
// recognised by its header, as a box on the wire recognises it. Faults can be
// injected for the host's own tests, and every packet exchanged is logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tarnlink/TarnExport.h"
#include "tarnlink/TarnHostInterfaces.h"

namespace TarnLink {

/// A fault the device can be told to show.
enum class VirtualFault : std::int32_t {
    kTimeOut,         ///< No answer: Transmit fails with a timed-out response.
    kNotSupported,    ///< The device answers with the not-supported status.
    kTransmitFailure, ///< The packet never leaves: Transmit fails with the transmit-failure status.
    kShortAnswer,     ///< The answer loses its last byte (its length field still counts it).
    kCorruptAnswer,   ///< The answer's transport mark is damaged.
    kDelay            ///< The answer comes after the fault's delay; beyond a non-zero time-out it is a time-out.
};

/// One call of Transmit: the name and packet the library handed over, the answer
/// and Transmit's result.
struct VirtualPacketExchange {
    /// The name given to Transmit.
    std::string commandName;
    /// The request packet.
    std::vector<unsigned char> request;
    /// The answer written (empty when none).
    std::vector<unsigned char> response;
    /// What Transmit returned.
    bool transmitted = false;
};

/// A conduit that answers as a box of the given hardware type would (see the file's description). Not copyable.
/// Members throw nothing but std::bad_alloc.
class TARNLINK_VIRTUAL_API TarnVirtualDevice : public TarnConduit {
public:
    /// A device whose HardwareTypeID answers `hardwareType` (null: an empty type), without sub-components, faults or
    /// stored values.
    explicit TarnVirtualDevice(const char* hardwareType);
    /// Remove the device (TarnCommandFactory::RemoveTargetConduit) before destroying it.
    ~TarnVirtualDevice() override;
    TarnVirtualDevice(const TarnVirtualDevice&) = delete;
    TarnVirtualDevice& operator=(const TarnVirtualDevice&) = delete;

    /// Changes the type HardwareTypeID answers (null: an empty type).
    void SetHardwareType(const char* hardwareType);
    /// The type HardwareTypeID answers.
    std::string GetHardwareType() const;
    /// Adds a sub-component: they answer HardwareSubcompCount and HardwareSubcompInfo in the order added, for example
    /// "HD Board" or "Codec Module : ID 0x7". Null adds nothing.
    void AddSubcomponent(const char* typeId);
    /// Removes every sub-component.
    void ClearSubcomponents();
    /// The sub-components, in the order added.
    std::vector<std::string> GetSubcomponents() const;

    /// The fault hits the next `commandCount` packets, whatever their command; `delayMillisec` is the delay of
    /// kDelay.
    void InjectFault(VirtualFault fault, std::uint32_t commandCount = 1, std::uint32_t delayMillisec = 0);
    /// The fault hits every packet of the named command (the name given to Transmit, or the command the packet turned
    /// out to be) until cleared. Null names nothing.
    void InjectFaultForCommand(const char* commandName, VirtualFault fault, std::uint32_t delayMillisec = 0);
    /// Removes every injected fault.
    void ClearFaults();

    /// Every exchange so far, oldest first.
    std::vector<VirtualPacketExchange> GetPacketLog() const;
    /// The log so far, leaving it empty.
    std::vector<VirtualPacketExchange> TakePacketLog();
    /// Empties the log.
    void ClearPacketLog();
    /// Keeps at most `exchanges` entries in the log, dropping the oldest first (0: logs nothing). The log has no
    /// bound until this is called: a host that runs for long and never takes the log bounds it here.
    void SetPacketLogLimit(std::size_t exchanges);

    /// Forgets every stored value and meta sequence, and the command layouts read from the dictionary (call it after
    /// the dictionary was reloaded).
    void ClearStoredData();

    /// Answers the packet as the box would (docs/wire-format.md), or shows the fault injected for it; logs the
    /// exchange. False for a null `response`.
    bool Transmit(const char* commandName, const TarnCommandByteCode& request, TarnCommandByteCode* response,
                  std::uint32_t timeoutMillisec) override;
    /// Does nothing.
    void CommandSucceeded(TarnCommand& command) override;
    /// Takes the device's recursive lock.
    void Lock() override;
    /// Releases it once.
    void Unlock() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace TarnLink

#endif
