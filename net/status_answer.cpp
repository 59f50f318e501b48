/*
 * Builds the status-only answers sent in place of a device response, tests whether a packet only
 * reads from the device, and copies a byte code's packet out as plain bytes.
 */
#include "status_answer.h"

#include "wire/wire_format.h"

namespace TarnLinkNet {

namespace {

Bytes StatusAnswer(unsigned char statusByte)
{
    // Exactly one header long; WriteStatusPacket fills in the status byte and the rest of the
    // header.
    Bytes answer(static_cast<std::size_t>(TarnLinkPrivate::kTarnHeaderLength));
    TarnLinkPrivate::WriteStatusPacket(statusByte, answer.data());
    return answer;
}

} // namespace

Bytes TransmitFailureAnswer() { return StatusAnswer(TarnLinkPrivate::kResponseTransmitFailure); }

Bytes RefusedSendAnswer() { return StatusAnswer(TarnLinkPrivate::kResponseFail); }

bool IsRequestPacket(const Bytes& packet)
{
    // The length check comes first so that the mark and the function byte are only read within a
    // full header.
    return packet.size() >= static_cast<std::size_t>(TarnLinkPrivate::kTarnHeaderLength) &&
           TarnLinkPrivate::HasTransportMark(packet.data()) &&
           (packet[TarnLinkPrivate::kFunctionByteOffset] & TarnLinkPrivate::kRequestDataBit) != 0;
}

void SetTransmitFailure(TarnLink::TarnCommandByteCode& response)
{
    const Bytes answer = TransmitFailureAnswer();
    response.Clear();
    response.CopyByteCodePacketBuffer(answer.data(), answer.size());
}

Bytes PacketBytes(const TarnLink::TarnCommandByteCode& byteCode)
{
    unsigned char* buffer = nullptr;
    std::size_t length = 0;
    // Either getter failing yields empty bytes, which callers treat as no packet.
    if (!byteCode.GetPacketByteCodeBuffer(&buffer) || !byteCode.GetPacketByteCodeBufferLength(&length)) {
        return Bytes();
    }
    return Bytes(buffer, buffer + length);
}

} // namespace TarnLinkNet
