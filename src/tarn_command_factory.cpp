// The exported entry points; each forwards to the subsystem that owns the work.

#include "tarnlink/TarnCommandFactory.h"

#include "command/compiler.h"
#include "conduit_override.h"
#include "diagnostics/diagnostics.h"
#include "library_lifecycle.h"
#include "command/command_queries.h"
#include "runtime/conduit_registry.h"
#include "crc/definition_crc.h"
#include "runtime/executor.h"
#include "runtime/listener_registry.h"
#include "runtime/trace_log.h"

namespace TarnLink {

namespace Private = TarnLinkPrivate;

// Each entry point below hands its arguments unchanged to a TarnLinkPrivate function, nearly
// always of the same name, and returns that function's result unchanged, so what happens on null,
// missing or failing input is decided there and not here.
bool TarnCommandFactory::Initialize() { return Private::InitializeLibrary(); }
bool TarnCommandFactory::Terminate() { return Private::TerminateLibrary(); }
bool TarnCommandFactory::SetInitializationAdditionalPath(const char* path)
{
    return Private::SetInitializationAdditionalPath(path);
}
// Gives true whatever the flags are: any result of SetVerbosityFlags is not looked at, so both
// flags are passed on together and the call cannot report a failure.
bool TarnCommandFactory::SetVerbosity(bool verbose, bool compileTrace)
{
    Private::SetVerbosityFlags(verbose, compileTrace);
    return true;
}
// Both the sink and its user pointer go to the private setter in one call, so they are always set
// as a pair.
void TarnCommandFactory::SetDiagnosticSink(TarnDiagnosticSink sink, void* user)
{
    Private::SetDiagnosticSink(sink, user);
}

// The optional timeout and status pointers are passed on exactly as given, whether or not they are
// null.
bool TarnCommandFactory::CompileTarnByteCode(const TarnCommand& command, TarnCommandByteCode& byteCode,
                                             std::uint32_t* timeoutMillisec, CommandStatus_t* status)
{
    return Private::CompileTarnByteCode(command, byteCode, timeoutMillisec, status);
}
// The lenient flag is passed on unchanged, as are the status pointer and the byte-code to decode.
bool TarnCommandFactory::DecompileTarnByteCode(TarnCommand& command, const TarnCommandByteCode& byteCode,
                                               CommandStatus_t* status, bool lenient)
{
    return Private::DecompileTarnByteCode(command, byteCode, status, lenient);
}
// The offset comes back through the out pointer, and the returned bool is the private function's
// own result.
bool TarnCommandFactory::ComputeCompiledCommandParamDataPacketAndBytecodeOffset(const TarnCommand& command,
                                                                                const char* paramName,
                                                                                std::int64_t* offset)
{
    return Private::ComputeCompiledCommandParamDataPacketAndBytecodeOffset(command, paramName, offset);
}

// Two overloads: this one takes a whole command; the next takes a command name, ready request
// bytes, an optional response and a timeout.
bool TarnCommandFactory::Execute(TarnCommand& command) { return Private::Execute(command); }
bool TarnCommandFactory::Execute(const char* commandName, const TarnCommandByteCode& request,
                                 TarnCommandByteCode* response, std::uint32_t timeoutMillisec)
{
    return Private::Execute(commandName, request, response, timeoutMillisec);
}
// Opening and closing the execution trace log are separate calls that share no state here.
bool TarnCommandFactory::OpenExecutionTraceLogfile(const char* path)
{
    return Private::OpenExecutionTraceLogfile(path);
}
bool TarnCommandFactory::CloseExecutionTraceLogfile() { return Private::CloseExecutionTraceLogfile(); }

// Installing and removing a conduit both take the conduit together with its id.
bool TarnCommandFactory::InstallTargetConduit(TarnConduit* conduit, std::int32_t conduitId)
{
    return Private::InstallTargetConduit(conduit, conduitId);
}
bool TarnCommandFactory::RemoveTargetConduit(TarnConduit* conduit, std::int32_t conduitId)
{
    return Private::RemoveTargetConduit(conduit, conduitId);
}
// OverrideConduit sets one conduit and GetConduit reads one back; both are handled entirely by
// TarnLinkPrivate.
bool TarnCommandFactory::OverrideConduit(TarnConduit* conduit) { return Private::OverrideConduit(conduit); }
TarnConduit* TarnCommandFactory::GetConduit() { return Private::GetConduit(); }
TarnConduit* TarnCommandFactory::GetConduitFromID(std::int32_t conduitId)
{
    return Private::GetConduitFromID(conduitId);
}
// The list size and GetNthConduit let a caller walk the installed conduits by position; the n-th
// conduit's id is written through the out pointer.
std::int32_t TarnCommandFactory::GetConduitListSize() { return Private::GetConduitListSize(); }
TarnConduit* TarnCommandFactory::GetNthConduit(int n, std::int32_t* conduitId)
{
    return Private::GetNthConduit(n, conduitId);
}

// There are three kinds of listener, compile, execution and transmit, and each has its own install
// and remove pair below.
bool TarnCommandFactory::InstallTarnCompileListener(TarnCompileListener* listener)
{
    return Private::InstallTarnCompileListener(listener);
}
bool TarnCommandFactory::InstallTarnExecutionListener(TarnExecutionListener* listener)
{
    return Private::InstallTarnExecutionListener(listener);
}
bool TarnCommandFactory::InstallTarnTransmitListener(TarnTransmitListener* listener)
{
    return Private::InstallTarnTransmitListener(listener);
}
bool TarnCommandFactory::RemoveTarnCompileListener(TarnCompileListener* listener)
{
    return Private::RemoveTarnCompileListener(listener);
}
bool TarnCommandFactory::RemoveTarnExecutionListener(TarnExecutionListener* listener)
{
    return Private::RemoveTarnExecutionListener(listener);
}
bool TarnCommandFactory::RemoveTarnTransmitListener(TarnTransmitListener* listener)
{
    return Private::RemoveTarnTransmitListener(listener);
}

// The symbolic constant can be looked up through a command object or through a command name; both
// overloads write the found value through value.
bool TarnCommandFactory::GetCommandSymbolicConstantValue(const TarnCommand& command, const char* symbol,
                                                         std::int32_t* value)
{
    return Private::GetCommandSymbolicConstantValue(command, symbol, value);
}
bool TarnCommandFactory::GetCommandSymbolicConstantValue(const char* commandName, const char* symbol,
                                                         std::int32_t* value)
{
    return Private::GetCommandSymbolicConstantValue(commandName, symbol, value);
}
bool TarnCommandFactory::IsCommandParamEqualToSymbol(const TarnCommand& command, const char* paramName,
                                                     const char* symbol)
{
    return Private::IsCommandParamEqualToSymbol(command, paramName, symbol);
}
// The result of the comparison is written through the result pointer; AreCommandParamsEquivalent
// returns its answer directly instead.
bool TarnCommandFactory::CompareCommandParams(const TarnCommand& commandA, const char* paramA,
                                              const TarnCommand& commandB, const char* paramB, std::int32_t* result)
{
    return Private::CompareCommandParams(commandA, paramA, commandB, paramB, result);
}
bool TarnCommandFactory::AreCommandParamsEquivalent(const TarnCommand& commandA, const char* paramA,
                                                    const TarnCommand& commandB, const char* paramB)
{
    return Private::AreCommandParamsEquivalent(commandA, paramA, commandB, paramB);
}
// The type code text is written into the caller's buffer, which holds at most bufferSize bytes.
bool TarnCommandFactory::GetCommandParamTypeCodeString(const char* commandName, const char* paramName,
                                                       std::size_t bufferSize, char* buffer)
{
    return Private::GetCommandParamTypeCodeString(commandName, paramName, bufferSize, buffer);
}

// Generating and verifying CRCs both take the directory that holds the TCD files.
bool TarnCommandFactory::GenerateCRCsForTCDFiles(const char* directory)
{
    return Private::GenerateCRCsForTCDFiles(directory);
}
bool TarnCommandFactory::VerifyCRCsForTCDFiles(const char* directory)
{
    return Private::VerifyCRCsForTCDFiles(directory);
}

} // namespace TarnLink
