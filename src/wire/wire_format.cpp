// Writing and reading the fixed headers of packets.

#include "wire/wire_format.h"

#include <algorithm>
#include <cstring>

namespace TarnLinkPrivate {

// Example: a type byte of 0x85 gives major 0x85 >> 6 = 2 and minor 0x85 & 0x3F = 5. The function
// is the top seven bits of the next byte, and its low bit is the request-data flag.
TarnCommandHeader ReadTarnCommandHeader(const unsigned char* packet)
{
    TarnCommandHeader header;
    header.major = static_cast<std::uint32_t>(packet[kTypeByteOffset] >> kMajorShift);
    header.minor = packet[kTypeByteOffset] & kLargestMinor;
    header.function = static_cast<std::uint32_t>(packet[kFunctionByteOffset] >> kFunctionShift);
    header.requestData = (packet[kFunctionByteOffset] & kRequestDataBit) != 0;
    return header;
}

void WriteDiagPacketHeader(std::uint16_t opcode, std::int32_t payloadLength, unsigned char* out)
{
    // All 36 bytes are zeroed first, so any byte not written below is 0.
    std::fill(out, out + kDiagHeaderLength, static_cast<unsigned char>(0));
    std::memcpy(out, kDiagMagic, kDiagMagicLength);
    out[kDiagOpcodeOffset] = static_cast<unsigned char>(opcode & kLargestDiagOpcode);
    // The length is cut to its low 16 bits and written most significant byte first at offset 32.
    WriteBigEndian(static_cast<std::uint16_t>(payloadLength), 2, out + kDiagPayloadLengthOffset);
}

} // namespace TarnLinkPrivate
