#ifndef TARNLINK_C_API_PACKET_BYTES_H
#define TARNLINK_C_API_PACKET_BYTES_H

// Packets between the C caller's byte buffers and TarnCommandByteCode.

#include <cstddef>
#include <cstdint>

#include "c_api/boundary.h"
#include "tarnlink/TarnCommandByteCode.h"

namespace TarnLinkPrivate {
namespace CApi {

constexpr char kPacketNotCopied[] = "the packet could not be stored";

struct PacketView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

inline PacketView BytesOf(const TarnLink::TarnCommandByteCode& packet)
{
    unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!packet.GetPacketByteCodeBuffer(&data) || !packet.GetPacketByteCodeBufferLength(&size)) {
        return {};
    }
    return {data, size};
}

// Stores size bytes of data (data may be null when size is 0) in packet.
inline void StoreBytes(TarnLink::TarnCommandByteCode& packet, const std::uint8_t* data, std::size_t size)
{
    packet.Clear();
    if (size > 0 && !packet.CopyByteCodePacketBuffer(NotNull(data, "packet"), size)) {
        Fail(kPacketNotCopied);
    }
}

} // namespace CApi
} // namespace TarnLinkPrivate

#endif
