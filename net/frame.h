#ifndef TARNLINK_NET_FRAME_H
#define TARNLINK_NET_FRAME_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TarnLinkNet {

using Bytes = std::vector<unsigned char>;

// A frame on the socket: this header, the packet's length as a 4-byte
// big-endian number, then the packet itself.
constexpr std::size_t kFrameHeaderLength = 4;
using FrameHeader = std::array<unsigned char, kFrameHeaderLength>;

FrameHeader EncodeFrameHeader(std::uint32_t packetLength);
std::uint32_t DecodeFrameHeader(const FrameHeader& header);
// A length word with this bit set starts a control frame (protocol.h); its
// low bits count the control payload.
constexpr std::uint32_t kControlFrameBit = 0x80000000u;
inline bool IsControlWord(std::uint32_t word) { return (word & kControlFrameBit) != 0; }
inline std::uint32_t ControlLength(std::uint32_t word) { return word & ~kControlFrameBit; }

// A frame carries 1 to kMaxFrameLength bytes; any other length is a protocol error.
bool IsValidFrameLength(std::uint64_t packetLength);
// first, then second, in one buffer.
Bytes Joined(const Bytes& first, const Bytes& second);

// The whole frame: the header word, then the payload.
Bytes EncodeFrame(std::uint32_t word, const Bytes& payload);
Bytes PacketFrame(const Bytes& packet);
// Says what is wrong with a length that is not valid.
std::string DescribeBadFrameLength(std::uint64_t packetLength);

} // namespace TarnLinkNet

#endif
