// One parameter value between a command and the bytes of a packet.

#include "command/parameter_codec.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "wire/big_endian.h"
#include "diagnostics/diagnostics.h"

namespace TarnLinkPrivate {

using TarnLink::TarnCommand;

namespace {
constexpr char kWritingParameter[] = "\n\tWriting Parameter : ";
constexpr char kReadingParameter[] = "\n\tReading Parameter : ";
constexpr char kTypeLabel[] = " Type : ";
constexpr char kNumBytesLabel[] = " NumBytes: ";
constexpr char kSizeMismatch[] =
    "\nERROR - WritingParameterData - write for fixed size data is not equal to total size";

void TraceParameter(const char* label, const ParameterDefinition& parameter)
{
    TraceMessage(label, parameter.name, kTypeLabel, ParamTypeName(parameter.type));
}

// As the typed getters: a missing value gives false, another stored type
// throws bad_variant_cast.
bool EncodeInteger(ParamType type, const ParameterValue* stored, std::int32_t size, unsigned char* out)
{
    // FixedSizeOf gives 0 for a type without a fixed width, such as a byte stream, so such a type
    // is refused before any size check or trace.
    const std::int32_t width = FixedSizeOf(type);
    if (width == 0) {
        return false;
    }
    // The size check comes before the null check, so a wrong size is traced even when no value is
    // stored.
    if (size != width) {
        TraceMessage(kSizeMismatch);
        return false;
    }
    if (stored == nullptr) {
        return false;
    }
    if (!stored->Holds(type)) {
        throw TarnLink::VariantImpl::bad_variant_cast();
    }
    // Writes exactly width bytes at out, most significant first, so the caller's buffer must hold
    // size bytes.
    WriteBigEndian(stored->Bits(), static_cast<std::size_t>(width), out);
    return true;
}

// An empty or missing stream, or a value of another type, is no data.
bool EncodeBytes(const ParameterValue* stored, std::int32_t size, unsigned char* out)
{
    // Bytes() gives null for a value of another type, so that case falls into the no-data branch
    // without throwing.
    const std::vector<char>* bytes = stored != nullptr ? stored->Bytes() : nullptr;
    if (bytes == nullptr || bytes->empty()) {
        return false;
    }
    // A byte stream must fill the given size exactly; a shorter or longer stream writes nothing.
    if (bytes->size() != static_cast<std::size_t>(size)) {
        TraceMessage(kSizeMismatch);
        return false;
    }
    std::memcpy(out, bytes->data(), bytes->size());
    return true;
}

// The integer as every road reads one (ReadBigEndianInteger); 0 for too few
// bytes or a type that is no integer.
std::int32_t DecodeInteger(ParamType type, const unsigned char* bytes, std::int64_t available, ParameterValue& value)
{
    const std::int32_t width = FixedSizeOf(type);
    // For example, a 2-byte type with only 1 byte available returns 0 and leaves value as it was.
    if (width == 0 || available < width) {
        return 0;
    }
    value.SetRawInteger(type, ReadBigEndianInteger(bytes, static_cast<std::size_t>(width)));
    return width;
}

// Size of the value for packet sums; 0 after the message for a missing byte
// stream or an unknown type.
std::int64_t CountedSize(const ParameterDefinition& parameter, const TarnCommand& command)
{
    // A byte stream counts toward the sum only for a send command or when the request data needs
    // it; otherwise it adds 0.
    if (parameter.type == ParamType::kBytes) {
        const std::int32_t length = ParameterValueSize(parameter, command);
        if (length < 0) {
            VerboseMessage(kParameterNotFound, parameter.name);
            // -1 makes TotalParameterDataSize give 0 for the whole command.
            return -1;
        }
        return command.IsSendCommand() || parameter.requiredForRequestData ? length : 0;
    }
    const std::int32_t size = FixedSizeOf(parameter.type);
    if (size == 0) {
        VerboseMessage(kParameterSizeError, parameter.name);
        return -1;
    }
    return size;
}
} // namespace

std::int32_t StoredByteStreamLength(const ParameterValue* stored)
{
    // A symbol is not a byte stream; the compiler refuses it with its own status.
    if (stored == nullptr || stored->IsSymbol()) {
        return -1;
    }
    const std::vector<char>* bytes = stored->Bytes();
    if (bytes == nullptr) {
        throw TarnLink::VariantImpl::bad_variant_cast(); // as the typed getters do for another type
    }
    // Clamped so a stream larger than INT32_MAX still yields a non-negative length.
    return static_cast<std::int32_t>(std::min<std::size_t>(bytes->size(), INT32_MAX));
}

std::int32_t ParameterValueSize(const ParameterDefinition& parameter, const TarnCommand& command)
{
    if (parameter.type != ParamType::kBytes) {
        // For a type without a fixed width this is 0, not -1.
        return FixedSizeOf(parameter.type);
    }
    return StoredByteStreamLength(StoredValue(parameter, command));
}

bool EncodeParameter(const ParameterDefinition& parameter, const TarnCommand& command, std::int32_t size,
                     unsigned char* out)
{
    // Whether compile tracing is on is read once here and passed on, so the overload taking the
    // stored value decides between the traced and the untraced path.
    return EncodeParameter(parameter, StoredValue(parameter, command), size, out, IsCompileTrace());
}

bool EncodeValue(ParamType type, const ParameterValue* stored, std::int32_t size, unsigned char* out)
{
    return type == ParamType::kBytes ? EncodeBytes(stored, size, out) : EncodeInteger(type, stored, size, out);
}

bool EncodeTraced(const ParameterDefinition& parameter, const ParameterValue* stored, std::int32_t size,
                  unsigned char* out)
{
    // The header line is traced before encoding, but the byte count only when the write succeeded.
    TraceParameter(kWritingParameter, parameter);
    const bool written = EncodeValue(parameter.type, stored, size, out);
    if (written) {
        TraceMessage(kNumBytesLabel, size);
    }
    return written;
}

std::int32_t DecodeParameter(const ParameterDefinition& parameter, const unsigned char* bytes, std::int64_t available,
                             ParameterValue& value)
{
    // Null bytes are accepted only with nothing available; for a byte stream that stores an empty
    // stream and returns 0.
    if (parameter.type == ParamType::kInvalid || (bytes == nullptr && available > 0)) {
        return 0;
    }
    TraceParameter(kReadingParameter, parameter);
    if (parameter.type != ParamType::kBytes) {
        const std::int32_t consumed = DecodeInteger(parameter.type, bytes, available, value);
        if (consumed > 0) {
            TraceMessage(kNumBytesLabel, consumed);
        }
        return consumed;
    }
    // A byte stream takes every remaining byte: available 10 stores 10 bytes and returns 10, and a
    // negative count is clamped to an empty stream.
    const auto length = static_cast<std::int32_t>(std::clamp<std::int64_t>(available, 0, INT32_MAX));
    value.SetBytes(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    TraceMessage(kNumBytesLabel, length);
    return length;
}

std::int32_t DecodeParameter(const ParameterDefinition& parameter, const unsigned char* bytes, std::int64_t available,
                             TarnCommand& command)
{
    // The value is looked up or created by parameter name, so decoding a name twice overwrites the
    // first value.
    return DecodeParameter(parameter, bytes, available,
                           StateOf(command).Assign(parameter.name.data(), parameter.name.size()));
}

LayoutRequest LayoutRequestFor(const TarnCommand& command, const CommandFormat& definition)
{
    LayoutRequest request;
    request.isSend = command.IsSendCommand();
    const ParameterDefinition* variable = FindVariableLengthParameter(definition);
    // byteStreamLength is set only under the same send-or-required rule CountedSize uses;
    // ParameterValueSize may leave it at -1 for a missing stream.
    if (variable != nullptr && (request.isSend || variable->requiredForRequestData)) {
        request.byteStreamLength = ParameterValueSize(*variable, command);
    }
    return request;
}

std::uint32_t TotalParameterDataSize(const TarnCommand& command, const CommandFormat& definition)
{
    // Summed in 64 bits and clamped to UINT32_MAX, so many large streams cannot wrap. For example,
    // two 4-byte integers and a 10-byte stream on a send command total 18.
    std::uint64_t total = 0;
    for (const ParameterDefinition& parameter : definition.Parameters()) {
        const std::int64_t size = CountedSize(parameter, command);
        // One parameter whose size cannot be found makes the total 0 rather than a partial sum.
        if (size < 0) {
            return 0;
        }
        total += static_cast<std::uint64_t>(size);
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
}

} // namespace TarnLinkPrivate
