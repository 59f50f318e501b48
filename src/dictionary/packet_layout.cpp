/*
 * Computes parameter offsets and packet sizes for data-carrying definitions. PrecomputeLayout runs
 * at load: it writes each parameter's offset and fixed size, then computes the definition's sizes,
 * with an empty byte stream when the definition has variable-length data and without a command
 * otherwise, and stores them. Per command, ComputePacketSizes takes a shortcut through
 * AddByteStream when a variable-length definition was laid out, adding only the stream's length to
 * the stored sizes, and otherwise walks every parameter. Failures are reported as kLayoutError or
 * kLayoutTooLarge along with a message.
 */
#include "dictionary/packet_layout.h"

#include <ostream>

#include "diagnostics/diagnostics.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kBytesNeedCommand[] =
    "\nMust have Tarn Command to compile in order to compute lengths for BYTES parameter : ";
constexpr char kPrecomputeFailedBegin[] = "\n\nERROR - Tarn Command : ";
constexpr char kPrecomputeFailedEnd[] =
    " Has Fixed-Size Parameter Data but could not precompute packet sizes and data offsets ";
constexpr char kPrecomputedBegin[] = "\nTarn Command ";
constexpr char kPrecomputedEnd[] = " precomputed packet size information as follows...";

std::int32_t LayoutError(const char* message, const std::string& parameterName)
{
    VerboseMessage(message, parameterName);
    return kLayoutError;
}

// Bytes of the parameter in the command's packet, or kLayoutError.
std::int64_t ParameterSize(const ParameterDefinition& parameter, const LayoutRequest* request)
{
    // A type of known size takes that size; a size of zero or less is a layout error.
    if (parameter.type != ParamType::kBytes) {
        const std::int32_t size = FixedSizeOf(parameter.type);
        return size > 0 ? size : LayoutError(kParameterSizeError, parameter.name);
    }
    // A BYTES parameter has no length without a command to supply its stream.
    if (request == nullptr) {
        return LayoutError(kBytesNeedCommand, parameter.name);
    }
    // A receive whose request data does not include the stream carries none of it.
    if (!request->isSend && !parameter.requiredForRequestData) {
        return 0;
    }
    if (request->byteStreamLength < 0) {
        return LayoutError(kParameterNotFound, parameter.name);
    }
    return request->byteStreamLength;
}

// Every parameter but a BYTES one has its type's size, and a BYTES one is
// last, so the offsets do not depend on any command.
void WriteParameterLayout(TarnDataCommandFormat& definition)
{
    // With a header of 8 and fixed sizes 4 and 2, the offsets are 8, 12 and 14; each offset is the
    // previous one plus that parameter's size.
    std::int32_t offset = definition.HeaderLength();
    for (ParameterDefinition& parameter : definition.Parameters()) {
        parameter.size = FixedSizeOf(parameter.type);
        parameter.variableLength = parameter.type == ParamType::kBytes;
        parameter.packetOffset = offset;
        parameter.bytesForPacketPosition = parameter.size;
        offset += parameter.size;
    }
}

// The sizes of a command of a variable-length definition: the fixed part laid
// out at load plus the byte stream, so no parameter is visited. The same
// results and messages as the walk over the parameters.
std::int32_t AddByteStream(const TarnDataCommandFormat& definition, const PacketSizes& empty,
                           const LayoutRequest& request, PacketSizes& sizes)
{
    // SizesWithEmptyByteStream allowed this path only when the last parameter is BYTES, so back()
    // is the stream.
    const ParameterDefinition& stream = definition.Parameters().back();
    const std::int64_t streamSize = ParameterSize(stream, &request);
    if (streamSize < 0) {
        return kLayoutError;
    }
    // A zero-length stream skips the check, since the fixed part alone was within the limit at
    // load.
    if (streamSize > 0 && !StreamFitsPayload(definition, empty, streamSize)) {
        return kLayoutTooLarge;
    }
    const std::int32_t header = empty.sendSize - empty.sendPayloadSize;
    const auto payload = static_cast<std::int32_t>(empty.sendPayloadSize + streamSize);
    // With a header of 8, a fixed send payload of 10, an empty request payload of 4 and a stream
    // of 20 needed for request data: send 38 with payload 30, request 32 with payload 24.
    const std::int32_t requestBytes =
        empty.requestPayloadSize + (stream.requiredForRequestData ? static_cast<std::int32_t>(streamSize) : 0);
    sizes = PacketSizes{header + payload, payload, header + requestBytes, requestBytes};
    return request.isSend ? sizes.sendSize : sizes.requestSize;
}

} // namespace

std::int32_t ComputePacketSizes(const TarnDataCommandFormat& definition, const LayoutRequest* request,
                                PacketSizes& sizes)
{
    // A failure leaves the send sizes zero; neither failure path writes sizes.
    sizes.sendSize = 0;
    sizes.sendPayloadSize = 0;
    if (request != nullptr) {
        // The shortcut needs a command and a definition that was laid out with an empty stream.
        if (const PacketSizes* empty = SizesWithEmptyByteStream(definition)) {
            return AddByteStream(definition, *empty, *request, sizes);
        }
    }
    const std::int32_t header = definition.HeaderLength();
    const ParameterDefinitions& parameters = definition.Parameters();
    // Without parameters, both packets are the header alone.
    if (parameters.empty()) {
        sizes = PacketSizes{header, 0, header, 0};
        return header;
    }

    std::int64_t total = 0;
    std::int64_t requestPayload = 0;
    for (const ParameterDefinition& parameter : parameters) {
        const std::int64_t size = ParameterSize(parameter, request);
        if (size < 0) {
            return kLayoutError;
        }
        if (size > definition.PayloadLimit()) {
            return kLayoutTooLarge; // also keeps the running total from overflowing
        }
        total += size;
        if (parameter.requiredForRequestData) {
            requestPayload += size;
        }
    }
    // Also checked once the loop ends, since parameters each within the limit can still exceed it
    // together.
    if (total > definition.PayloadLimit()) {
        return kLayoutTooLarge;
    }

    const auto payload = static_cast<std::int32_t>(total);
    const auto requestBytes = static_cast<std::int32_t>(requestPayload);
    sizes = PacketSizes{header + payload, payload, header + requestBytes, requestBytes};
    // Without a command the send size is returned.
    const bool isRequest = request != nullptr && !request->isSend;
    return isRequest ? sizes.requestSize : sizes.sendSize;
}

bool PrecomputeLayout(TarnDataCommandFormat& definition)
{
    definition.SetSizes(PacketSizes{}); // an earlier layout must not shortcut this one
    WriteParameterLayout(definition);
    PacketSizes sizes;
    if (definition.HasVariableLengthData()) {
        // Laid out with an empty byte stream; each command supplies its own length.
        const LayoutRequest emptyStream{true, 0};
        // The result is not checked: if this layout fails, the send sizes stay zero in what is
        // stored, so SizesWithEmptyByteStream later gives null and each command is sized by the
        // full walk.
        ComputePacketSizes(definition, &emptyStream, sizes);
        definition.SetSizes(sizes);
        return true;
    }
    // Anything below 1, an error code or an empty packet, counts as a failed layout.
    if (ComputePacketSizes(definition, nullptr, sizes) < 1) {
        ErrorMessage(kPrecomputeFailedBegin, definition.Name(), kPrecomputeFailedEnd);
        return false;
    }
    definition.SetSizes(sizes);
    // The dump is composed only when verbose output is on.
    if (IsVerbose()) {
        WriteComposedMessage(TarnDiagnosticClass::Verbose, [&](std::ostream& out) {
            out << kPrecomputedBegin << definition.Name() << kPrecomputedEnd;
            definition.Dump(out, false);
        });
    }
    return true;
}

} // namespace TarnLinkPrivate
