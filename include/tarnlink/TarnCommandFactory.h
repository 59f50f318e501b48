#ifndef TARNLINK_TARNCOMMANDFACTORY_H
#define TARNLINK_TARNCOMMANDFACTORY_H

#include <cstddef>
#include <cstdint>

#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnCommandByteCode.h"
#include "tarnlink/TarnDiagnostics.h"
#include "tarnlink/TarnExport.h"
#include "tarnlink/TarnHostInterfaces.h"

/// @file TarnCommandFactory.h
/// The library's entry points (TarnLink::TarnCommandFactory).
///
/// Thread safety: see TarnLink::TarnCommandFactory.

namespace TarnLink {

/// The library's entry points: lifecycle, compilation, execution, conduits,
/// listeners, command queries and definition file checksums. Every member is
/// static.
///
/// @code
/// if (!TarnLink::TarnCommandFactory::Initialize()) return 1;
/// {
///     TarnLink::ScopedConduit installed(box, 1);   // TarnScopedConduit.h
///     TarnLink::TarnCommandFactory::OverrideConduit(&box);
///     TarnLink::TarnCommand mute("AudioHostChanMute");
///     mute.SetParamUInt8("HostChannel", 5);
///     mute.SetParamUInt8("Mute", 1);
///     if (!TarnLink::TarnCommandFactory::Execute(mute)) { /* mute.GetStatus() says why */ }
/// }
/// TarnLink::TarnCommandFactory::Terminate();
/// @endcode
///
/// Failures: members that return bool give false for a null pointer argument
/// and for every failure named at the member; a command's own status
/// (TarnCommand::GetStatus) says why an execution failed. Messages go to the
/// diagnostic output (standard output, or the sink of SetDiagnosticSink).
/// Nothing throws but where noted: std::bad_alloc anywhere memory is taken,
/// and VariantImpl::bad_variant_cast from compiling a parameter set with a
/// setter of another width than its definition's type.
///
/// Thread safety: the library starts no thread and has no lock of its own.
/// Both forms of Execute hold the current conduit's lock for the whole
/// execution, so executions from several threads are serialized by it.
/// CompileTarnByteCode, DecompileTarnByteCode and the command queries may run
/// on several threads at once on separate commands. Initialize, Terminate,
/// SetInitializationAdditionalPath, installing or removing conduits and
/// listeners, OverrideConduit and opening or closing the trace log must not
/// overlap an execution or each other. SetVerbosity may be called at any time.
class TARNLINK_API TarnCommandFactory {
public:
    /// Static members only.
    TarnCommandFactory() = delete;

    /// Loads the command definitions (embedded in the library, else the .tcd files of "./" and of the additional
    /// path) and the capability files, starting without a capability manager. False when a file fails to load, no
    /// command is defined, or the library did not terminate cleanly before; a failed start leaves nothing loaded, so
    /// it may be tried again. Called again while initialized, it only counts the call (and writes "<-> TarnLink
    /// already inited") and gives true; each call wants its Terminate.
    static bool Initialize();
    /// Counts one Initialize off; the last one closes the trace log, forgets every conduit (without calling them),
    /// destroys the capability manager and the capability sets and unloads the definitions. Listeners stay installed.
    /// True when the library shut down cleanly (or was not initialized); false when a step failed, after its message.
    static bool Terminate();
    /// The directory Initialize reads further .tcd files (when none are embedded) and capability files from. False
    /// for a null or empty path. Kept until Terminate.
    static bool SetInitializationAdditionalPath(const char* path);
    /// Switches the verbose messages and the compile trace (every step of compiling and decompiling) on or off.
    /// Process-wide; always true.
    static bool SetVerbosity(bool verbose, bool compileTrace);
    /// Sends every diagnostic message to `sink` (with `user`) in place of
    /// standard output; a null sink restores standard output. Process-wide;
    /// may be called at any time, also while other threads write messages: a
    /// message already under way may still reach the previous sink, so keep
    /// what `user` points to alive until no call into the library is running.
    /// Where the diagnostic messages go (see TarnDiagnostics.h).
    static void SetDiagnosticSink(TarnDiagnosticSink sink, void* user);

    /// Compiles `command` into its one packet in `byteCode` and stores the definition's override time-out (0: the
    /// conduit's default) in `*timeoutMillisec`; either pointer may be null. `*status` is kTLSuccess on success; on
    /// failure the byte-code is empty and `*status` is kTLCommandFormatNotFound, kTLCompileMissingParameterData,
    /// kTLInvalidSymbolicConstant, kTLPacketSizeError, or kTLFail when the library is not initialized or the command
    /// is a meta command (which can only be executed). The command's own status is not changed; a parameter set by
    /// symbol is replaced by its number. @throws VariantImpl::bad_variant_cast for a parameter set with a setter of
    /// another width or signedness than its definition's type.
    static bool CompileTarnByteCode(const TarnCommand& command, TarnCommandByteCode& byteCode,
                                    std::uint32_t* timeoutMillisec, CommandStatus_t* status);
    /// Decodes the response in `byteCode` into `command`: sets the command's status from the status byte and, for a
    /// request (or for any command when `lenient`), replaces its parameters by the values the response carries. True
    /// when the response could be read (also when it carries a failing status byte: the command's status says so).
    /// False with `*status` kTLFail (library not initialized, meta command), kTLPacketSizeError (shorter than 8
    /// bytes), kTLInvalidTransportHeader, kTLInvalidOpcode, kTLCommandFormatNotFound or
    /// kTLDecompileMissingParameterData. `lenient` decodes a send command's answer too and accepts an answer that
    /// ends early, keeping the parameters it carried.
    static bool DecompileTarnByteCode(TarnCommand& command, const TarnCommandByteCode& byteCode,
                                      CommandStatus_t* status, bool lenient);
    /// Stores in `*offset` where integer parameter `paramName` lies in the compiled packet of `command`
    /// (TarnCommandByteCode::GetPointerToParamDataLocation). False for a null argument, an unknown command, a command
    /// that is not of kind Tarn, a byte-stream or unknown parameter, or a command whose byte stream cannot be laid
    /// out (missing or too long).
    static bool ComputeCompiledCommandParamDataPacketAndBytecodeOffset(const TarnCommand& command,
                                                                       const char* paramName, std::int64_t* offset);

    /// Executes `command`: compiles it, runs the compile listeners, hands the packet to the transmit listeners and to
    /// the conduit of the command's conduit id (the current conduit for 0 or less), decodes the answer into it, then
    /// calls the conduit's CommandSucceeded and the execution listeners. Holds the current conduit's lock throughout.
    /// True only when the command ended with kTLSuccess; otherwise its status says why (kTLTimeOut, kTLNotSupported,
    /// kTLTransmitFailure, the compile statuses, kTLFail when the library is not initialized,
    /// kTLAttemptedToExecuteDiagCommand). False without touching the status when no conduit is current or none is
    /// installed under the command's id. A meta command runs its start, repeat and stop packets through the current
    /// conduit (docs/wire-format.md). "Tarn Command [name] timed out..." is written only for a Transmit that returns
    /// true with a 0xFF status byte. @throws VariantImpl::bad_variant_cast for a parameter set with a setter of
    /// another width than its definition's type; any exception of the host's conduit or listeners passes through, the
    /// lock released.
    static bool Execute(TarnCommand& command);
    /// Sends the compiled packet `request` through the current conduit (with its lock held) and gives true only when
    /// Transmit returns true and the answer's status byte is 0x00. The answer goes to `*response`, or is discarded
    /// for a null `response`. No listener, trace entry or decoding. False for a null name or when no conduit is
    /// current.
    static bool Execute(const char* commandName, const TarnCommandByteCode& request, TarnCommandByteCode* response,
                        std::uint32_t timeoutMillisec);
    /// Closes any open trace log, then creates or truncates the file at `path` and appends every executed command's
    /// parsable text to it. False for a null path or a file that cannot be opened.
    static bool OpenExecutionTraceLogfile(const char* path);
    /// Writes out and closes the trace log; true also when none is open.
    static bool CloseExecutionTraceLogfile();

    /// Installs `conduit` under `conduitId` and makes it current. Conduits are the host's: the library never deletes,
    /// copies or calls them as they come and go. It makes `conduit` current in every case, also when it returns false
    /// because `conduitId` is taken (the table keeps its entry) or `conduit` is null (no conduit is current then): a
    /// host that destroys a conduit whose installation failed makes another one current first. TarnScopedConduit.h
    /// does all of this.
    static bool InstallTargetConduit(TarnConduit* conduit, std::int32_t conduitId);
    /// Erases the entry of `conduitId` whichever conduit it holds, and clears the current conduit when that is
    /// `conduit`. False for a null conduit or before any conduit was installed; true otherwise, also when the id had
    /// no entry. Remove a conduit before destroying it: an execution through a destroyed conduit is undefined
    /// behaviour.
    static bool RemoveTargetConduit(TarnConduit* conduit, std::int32_t conduitId);
    /// Makes `conduit` current (null: none), holding the old current conduit's lock, and, when the capability manager
    /// exists, detects the hardware behind it (commands sent through it) and sets the per-command time-outs from its
    /// capability set. False, nothing changed, when `conduit` is not installed (any conduit is accepted before the
    /// first installation).
    static bool OverrideConduit(TarnConduit* conduit);
    /// The current conduit; null when none.
    static TarnConduit* GetConduit();
    /// The conduit installed under `conduitId`; null for none or for id 0.
    static TarnConduit* GetConduitFromID(std::int32_t conduitId);
    /// The number of installed conduits.
    static std::int32_t GetConduitListSize();
    /// The `n`th installed conduit in ascending id order, counting from 1 (0 gives the first too), and its id in
    /// `*conduitId`. Null for a null `conduitId`, a negative `n` or one beyond the table.
    static TarnConduit* GetNthConduit(int n, std::int32_t* conduitId);

    /// Installs a compile listener, called in installation order after each compilation. False for null or a listener
    /// installed already. Listeners survive Terminate; remove one before destroying it (TarnScopedListener.h).
    static bool InstallTarnCompileListener(TarnCompileListener* listener);
    /// Installs an execution listener, called after each successful execution. False for null or a listener installed
    /// already.
    static bool InstallTarnExecutionListener(TarnExecutionListener* listener);
    /// Installs a transmit listener, called before each transmission by ascending GetPriority (equal priorities in
    /// installation order). False for null or a listener installed already.
    static bool InstallTarnTransmitListener(TarnTransmitListener* listener);
    /// Removes a compile listener; false when it is not installed.
    static bool RemoveTarnCompileListener(TarnCompileListener* listener);
    /// Removes an execution listener; false when it is not installed.
    static bool RemoveTarnExecutionListener(TarnExecutionListener* listener);
    /// Removes a transmit listener; false when it is not installed.
    static bool RemoveTarnTransmitListener(TarnTransmitListener* listener);

    /// Stores in `*value` the number that `symbol` stands for in the definition of `command`. False for a null
    /// argument, an unknown command or a symbol the definition lacks (with a verbose message).
    static bool GetCommandSymbolicConstantValue(const TarnCommand& command, const char* symbol, std::int32_t* value);
    /// The same for the command named `commandName`; false also for an empty name.
    static bool GetCommandSymbolicConstantValue(const char* commandName, const char* symbol, std::int32_t* value);
    /// True when parameter `paramName` of `command` equals `symbol`: the same symbol when set by one, else the same
    /// number, compared in the parameter's own width (a UINT32 of 4294967295 equals a symbol of -1). False for a null
    /// argument, an unknown command, symbol or parameter, an unset one or a byte stream. @throws
    /// VariantImpl::bad_variant_cast for a value set with a setter of another width than its definition's type.
    static bool IsCommandParamEqualToSymbol(const TarnCommand& command, const char* paramName, const char* symbol);
    /// Compares two integer parameters numerically across types and widths (a UINT8 of 200 is greater than an INT64
    /// of -1; symbols count as their numbers) and stores -1, 0 or 1 in `*result`. False for a null argument or a
    /// parameter that cannot be read as a number (see IsCommandParamEqualToSymbol, which also names what throws).
    static bool CompareCommandParams(const TarnCommand& commandA, const char* paramA, const TarnCommand& commandB,
                                     const char* paramB, std::int32_t* result);
    /// True when CompareCommandParams succeeds and finds the two equal.
    static bool AreCommandParamsEquivalent(const TarnCommand& commandA, const char* paramA, const TarnCommand& commandB,
                                           const char* paramB);
    /// Writes the type word of parameter `paramName` of command `commandName` ("UINT8", "BYTES", ...) into `buffer`
    /// of `bufferSize` bytes, zero-filled. False for a null argument, a buffer of fewer than 8 bytes, or an unknown
    /// command or parameter.
    static bool GetCommandParamTypeCodeString(const char* commandName, const char* paramName, std::size_t bufferSize,
                                              char* buffer);

    /// Appends a checksum trailer line to every .tcd file of "./" and of `directory` (null: "./" only); each run adds
    /// one more. False when a directory or file cannot be read or written.
    static bool GenerateCRCsForTCDFiles(const char* directory);
    /// Verifies the last checksum trailer of every .tcd file of "./" and of `directory` (null: "./" only); true when
    /// every file verifies, false after "BAD CRC on Tarn Command Definition File : ..." for one that does not.
    static bool VerifyCRCsForTCDFiles(const char* directory);
};

} // namespace TarnLink

#endif
