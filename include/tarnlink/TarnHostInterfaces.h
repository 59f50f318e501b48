#ifndef TARNLINK_TARNHOSTINTERFACES_H
#define TARNLINK_TARNHOSTINTERFACES_H

#include <cstdint>

#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnCommandByteCode.h"
#include "tarnlink/TarnExport.h"

namespace TarnLink {

/// @file TarnHostInterfaces.h
/// What the host implements: the conduit that carries packets to the hardware,
/// and listeners that watch or stand in for executions. TarnBasicConduit.h
/// gives a conduit with its locking done; TarnScopedConduit.h and
/// TarnScopedListener.h install them for a scope.
///
/// @code
/// class Counter : public TarnLink::TarnExecutionListener {
/// public:
///     void CommandExecuted(TarnLink::TarnCommand&) override { ++executed; }
///     int executed = 0;
/// };
/// Counter counter;
/// TarnLink::TarnCommandFactory::InstallTarnExecutionListener(&counter);
/// // ... executions ...
/// TarnLink::TarnCommandFactory::RemoveTarnExecutionListener(&counter);
/// @endcode
///
/// Thread safety: the library calls a conduit's Transmit and CommandSucceeded
/// and every listener while it holds the current conduit's lock, on the thread
/// that executes; it calls nothing from a thread of its own. An exception
/// thrown by the host's code passes out of TarnCommandFactory::Execute, the
/// lock released.

/// The transport that the host implements (the packets it carries:
/// docs/wire-format.md). The library never owns, copies or deletes a conduit;
/// remove it (TarnCommandFactory::RemoveTargetConduit) before destroying it.
/// Lock must be re-entrant for the thread that holds it: the library locks the
/// current conduit again while a meta command or a listener executes further
/// commands.
class TARNLINK_API TarnConduit {
public:
    /// Destroys the conduit; it must not be installed any more.
    virtual ~TarnConduit();
    /// Sends the packet in `request` to the hardware, waits for the answer up to `timeoutMillisec` (0: the conduit's
    /// own default) and writes it into `*response`. Returns true when the exchange happened: the answer's status byte
    /// then decides the command's status. Returns false when it failed, leaving a status-only answer in `*response`
    /// (TarnCommandByteCode::SetTimedOut, SetFailed) that gives the status; a success answer or none gives
    /// kTLTransmitFailure or kTLFail. `commandName` names the command the packet carries (for a meta transfer its
    /// start, repeat or stop command).
    virtual bool Transmit(const char* commandName, const TarnCommandByteCode& request, TarnCommandByteCode* response,
                          std::uint32_t timeoutMillisec) = 0;
    /// Called after each normal command that succeeded through this conduit, before the execution listeners; not for
    /// meta commands or for the raw Execute.
    virtual void CommandSucceeded(TarnCommand& command) = 0;
    /// Takes the conduit's lock, which the library holds around every execution; re-entrant for the thread that holds
    /// it.
    virtual void Lock() = 0;
    /// Releases the lock once.
    virtual void Unlock() = 0;
};

/// Watches each normal command once it is compiled, and may stop its execution.
class TARNLINK_API TarnCompileListener {
public:
    /// Destroys the listener; it must not be installed any more.
    virtual ~TarnCompileListener();
    /// Called after `command` compiled, in installation order. Setting `proceed` false stops the execution: it ends
    /// as a success (the conduit's CommandSucceeded and the execution listeners are called) when `succeedIfStopped`
    /// stays true, as kTLFail otherwise. The later compile listeners are not called then.
    virtual void CommandCompiled(TarnCommand& command, bool& proceed, bool& succeedIfStopped) = 0;
};

/// Sees each normal command's packet just before the conduit does, and may stand in for the hardware.
class TARNLINK_API TarnTransmitListener {
public:
    /// Destroys the listener; it must not be installed any more.
    virtual ~TarnTransmitListener();
    /// Called by ascending GetPriority (equal priorities in installation order) with the packet in `request` (which
    /// it may change) and the conduit that is to carry it. Setting `proceed` false stops the transmission: the answer
    /// the listener wrote into `response` is decoded as the hardware's, or, when it also sets `useResponse` false,
    /// the command ends with kTLSuccess without decoding and without CommandSucceeded or execution listeners.
    virtual void AboutToTransmit(TarnCommand& command, TarnCommandByteCode& request, TarnCommandByteCode& response,
                                 bool& proceed, bool& useResponse, TarnConduit* conduit) = 0;
    /// The listener's place: lower numbers are called first. Read when the listener is installed.
    virtual std::int32_t GetPriority() const = 0;
};

/// Hears of each normal command that succeeded.
class TARNLINK_API TarnExecutionListener {
public:
    /// Destroys the listener; it must not be installed any more.
    virtual ~TarnExecutionListener();
    /// Called after each successful execution, after the conduit's CommandSucceeded, with the decoded answer in
    /// `command`.
    virtual void CommandExecuted(TarnCommand& command) = 0;
};

} // namespace TarnLink

#endif
