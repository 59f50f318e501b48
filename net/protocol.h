#ifndef TARNLINK_NET_PROTOCOL_H
#define TARNLINK_NET_PROTOCOL_H

// The control frames that travel beside the packets: the hello that proves a
// token, and the lock. A control frame is a frame whose length word has its
// top bit set; the low bits count its payload, whose first byte says what it
// is. A packet's frame never has that bit set, so the two cannot be confused,
// and a server of the first framing closes a connection that sends one.

#include <cstdint>
#include <string>

#include "frame.h"
#include "tarnlink/TarnNetwork.h"

namespace TarnLinkNet {

constexpr std::uint8_t kProtocolVersion = 1;
constexpr std::size_t kNonceLength = 16;
constexpr std::size_t kProofLength = 32;
// The longest control payload: a refusal's reason with its text.
constexpr std::uint32_t kMaxControlLength = 512;

enum class ControlType : std::uint8_t {
    kHello = 0x01,     // client: version, client nonce
    kChallenge = 0x02, // server: version, server nonce
    kProof = 0x03,     // client: HMAC-SHA256 of both nonces with the token's secret
    kWelcome = 0x04,   // server: version, role
    kRefused = 0x05,   // server: reason, text
    kLock = 0x06,      // client: answered by kLocked (or kRefused) once the lock is its
    kLocked = 0x07,    // server
    kUnlock = 0x08,    // client: not answered
};

using TarnLink::Net::Refusal;

// One control frame's payload, read or to be written.
struct ControlFrame {
    ControlType type = ControlType::kHello;
    Bytes body; // what follows the type byte

    Bytes Encode() const;
    // The control frame on the wire, header word and all.
    Bytes ToWire() const;
    // False for an empty payload or an unknown type.
    static bool Decode(const Bytes& payload, ControlFrame* frame);
};

ControlFrame HelloFrame(const Bytes& clientNonce);
ControlFrame ChallengeFrame(const Bytes& serverNonce);
ControlFrame ProofFrame(const Bytes& proof);
ControlFrame WelcomeFrame(TarnLink::Net::Role role);
ControlFrame RefusedFrame(Refusal reason);
ControlFrame BareFrame(ControlType type);

// The proof a client sends for its token: HMAC-SHA256, keyed with the
// secret, of a fixed label, the server's nonce and the client's.
Bytes HelloProof(const std::string& secret, const Bytes& serverNonce, const Bytes& clientNonce);

// What a refusal means, as the client reports it after "the server at URL ".
std::string DescribeRefusal(Refusal reason);
// The same for the server's log.
std::string DescribeRefusalForLog(Refusal reason);

} // namespace TarnLinkNet

#endif
