/*
 * Builds and reads the framing on the socket: a four-byte big-endian length word, then the
 * payload. EncodeFrame prefixes any word, so packets (through PacketFrame) and control frames
 * share one path. DecodeFrameHeader reverses EncodeFrameHeader, and IsValidFrameLength gives the
 * bounds a packet frame must keep.
 */
#include "frame.h"

#include <algorithm>

#include "tarnlink/TarnNetwork.h"

namespace TarnLinkNet {

FrameHeader EncodeFrameHeader(std::uint32_t packetLength)
{
    FrameHeader header{};
    for (std::size_t i = 0; i < kFrameHeaderLength; ++i) {
        // Most significant byte first: 261 (0x00000105) becomes 00 00 01 05.
        header[i] = static_cast<unsigned char>((packetLength >> (8 * (kFrameHeaderLength - 1 - i))) & 0xFFu);
    }
    return header;
}

std::uint32_t DecodeFrameHeader(const FrameHeader& header)
{
    std::uint32_t length = 0;
    for (unsigned char byte : header) {
        // Shifting each byte in, in order, rebuilds the number: 00 00 01 05 gives 261.
        length = (length << 8) | byte;
    }
    return length;
}

Bytes Joined(const Bytes& first, const Bytes& second)
{
    // Copied into a buffer of the final size: growing a small vector by
    // insert draws false out-of-bounds warnings from optimizing compilers.
    Bytes joined(first.size() + second.size());
    std::copy(first.begin(), first.end(), joined.begin());
    std::copy(second.begin(), second.end(), joined.begin() + static_cast<std::ptrdiff_t>(first.size()));
    return joined;
}

Bytes EncodeFrame(std::uint32_t word, const Bytes& payload)
{
    const FrameHeader header = EncodeFrameHeader(word);
    return Joined(Bytes(header.begin(), header.end()), payload);
}

// Callers such as ServerConnection::Deliver check IsValidFrameLength before framing.
Bytes PacketFrame(const Bytes& packet) { return EncodeFrame(static_cast<std::uint32_t>(packet.size()), packet); }

bool IsValidFrameLength(std::uint64_t packetLength)
{
    // Zero is rejected, so an empty packet never gets a frame.
    return packetLength > 0 && packetLength <= TarnLink::Net::kMaxFrameLength;
}

std::string DescribeBadFrameLength(std::uint64_t packetLength)
{
    return "a frame of length " + std::to_string(packetLength) + " (a frame carries 1 to " +
           std::to_string(TarnLink::Net::kMaxFrameLength) + " bytes)";
}

} // namespace TarnLinkNet
