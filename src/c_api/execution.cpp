// Compiling commands into packets, reading responses back, executing, and the
// trace log of executions.

#include "c_api/handles.h"
#include "c_api/packet_bytes.h"
#include "c_api/text_out.h"
#include "tarnlink/TarnCommandFactory.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::TarnCommandFactory;

namespace {
// Each prefix below is completed with a status name, a parameter name or a path before it is
// passed to Fail.
constexpr char kNotCompiled[] = "the command could not be compiled: ";
constexpr char kNotDecompiled[] = "the response could not be read: ";
constexpr char kNoOffset[] = "the parameter has no place in the command's packet: ";
constexpr char kNotExecuted[] = "the command did not execute with success: ";
constexpr char kExchangeFailed[] = "the exchange failed";
constexpr char kTraceNotOpened[] = "the trace log could not be opened: ";

// The status name is turned into a std::string so that a prefix array plus StatusText(...)
// concatenates into a std::string.
std::string StatusText(std::int32_t status) { return tl_status_name(status); }
} // namespace

extern "C" {

int tl_compile(const tl_command* command, uint8_t* buffer, size_t capacity, size_t* size)
{
    // On success, CopyBytesOut stores the packet's size in *size even when the buffer is too
    // small, so a caller can query the size and retry with that capacity.
    return GuardedTruth([&] {
        const TarnLink::TarnCommand& source = CommandOf(command);
        TarnLink::TarnCommandByteCode packet;
        TarnLink::CommandStatus_t status = TarnLink::kTLSuccess;
        if (!TarnCommandFactory::CompileTarnByteCode(source, packet, nullptr, &status)) {
            // Fail does not return, so CopyBytesOut never runs on this path; zeroing *size here
            // keeps the caller from reading a size left over from an earlier call.
            if (size != nullptr) {
                *size = 0;
            }
            Fail(kNotCompiled + StatusText(status));
        }
        const PacketView bytes = BytesOf(packet);
        return CopyBytesOut(bytes.data, bytes.size, buffer, capacity, size);
    });
}

int tl_decompile(tl_command* command, const uint8_t* packet, size_t size)
{
    // The caller's bytes are first copied into a fresh byte-code; a size of 0 with a null packet
    // gives an empty response rather than a null failure.
    return GuardedTruth([&] {
        TarnLink::TarnCommand& target = CommandOf(command);
        TarnLink::TarnCommandByteCode response;
        StoreBytes(response, packet, size);
        TarnLink::CommandStatus_t status = TarnLink::kTLSuccess;
        if (!TarnCommandFactory::DecompileTarnByteCode(target, response, &status, false)) {
            Fail(kNotDecompiled + StatusText(status));
        }
        return true;
    });
}

int tl_parameter_offset(const tl_command* command, const char* parameter, int64_t* offset)
{
    return GuardedTruth([&] {
        if (!TarnCommandFactory::ComputeCompiledCommandParamDataPacketAndBytecodeOffset(
                CommandOf(command), NotNull(parameter, "parameter"), NotNull(offset, "offset"))) {
            // parameter has already passed NotNull as an argument of the call above, so it can be
            // appended to the message.
            Fail(std::string(kNoOffset) + parameter);
        }
        return true;
    });
}

int tl_execute(tl_command* command)
{
    return GuardedTruth([&] {
        TarnLink::TarnCommand& target = CommandOf(command);
        // Both must hold: Execute must return true, and the command's own status must be success;
        // the message names the command's status in either case.
        if (!TarnCommandFactory::Execute(target) || !target.IsStatusSuccess()) {
            Fail(kNotExecuted + StatusText(target.GetStatus()));
        }
        return true;
    });
}

int tl_execute_packet(const char* command_name, const uint8_t* request, size_t request_size, uint8_t* response,
                      size_t capacity, size_t* response_size, uint32_t timeout_millisec)
{
    return GuardedTruth([&] {
        TarnLink::TarnCommandByteCode sent;
        StoreBytes(sent, request, request_size);
        TarnLink::TarnCommandByteCode answer;
        const bool exchanged =
            TarnCommandFactory::Execute(NotNull(command_name, "command_name"), sent, &answer, timeout_millisec);
        const PacketView bytes = BytesOf(answer);
        // The answer is copied out before the exchange result is checked, so the caller gets
        // whatever bytes came back and *response_size is set either way. If those bytes do not
        // fit, the size message is the one reported, not kExchangeFailed.
        CopyBytesOut(bytes.data, bytes.size, response, capacity, response_size);
        if (!exchanged) {
            Fail(kExchangeFailed);
        }
        return true;
    });
}

int tl_open_trace_log(const char* path)
{
    return GuardedTruth([&] {
        if (!TarnCommandFactory::OpenExecutionTraceLogfile(NotNull(path, "path"))) {
            // path has already passed NotNull in the call above, so it can be put into the
            // message.
            Fail(std::string(kTraceNotOpened) + path);
        }
        return true;
    });
}

int tl_close_trace_log(void)
{
    // The factory's result is passed straight through GuardedTruth.
    return GuardedTruth([] { return TarnCommandFactory::CloseExecutionTraceLogfile(); });
}

} // extern "C"
