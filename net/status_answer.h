#ifndef TARNLINK_NET_STATUS_ANSWER_H
#define TARNLINK_NET_STATUS_ANSWER_H

#include "frame.h"
#include "tarnlink/TarnCommandByteCode.h"

namespace TarnLinkNet {

// The answer that stands for a packet that never reached the device: a bare
// response header whose status byte says transmit failure.
Bytes TransmitFailureAnswer();
void SetTransmitFailure(TarnLink::TarnCommandByteCode& response);

// The answer to a send from a monitor token: a bare response header whose
// status byte says the command failed; the device never sees the send.
Bytes RefusedSendAnswer();
// True for a packet that only reads from the device (a request), which a
// monitor token may send.
bool IsRequestPacket(const Bytes& packet);

// The bytes of a byte code; empty when it holds no packet.
Bytes PacketBytes(const TarnLink::TarnCommandByteCode& byteCode);

} // namespace TarnLinkNet

#endif
