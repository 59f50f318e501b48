/*
 * Builds and parses the control frames of the hello and the lock, computes the hello proof, and
 * maps each refusal reason to its wording for the client and for the log. Each builder yields a
 * ControlFrame whose body follows the layout noted on ControlType. ToWire wraps the type byte and
 * body in a header word with the control bit set. Decode turns a payload back into a frame and
 * accepts only the types defined.
 */
#include "protocol.h"

#include "crypto.h"

namespace TarnLinkNet {
namespace {

constexpr char kProofLabel[] = "tarnlink hello 1";
// Decode rejects any type byte above this one, so it must stay the last ControlType.
constexpr ControlType kLastType = ControlType::kUnlock;

// What each refusal means: as the client reports it, and in the server's log.
struct RefusalText {
    Refusal reason;
    const char* forClient;
    const char* forLog;
};

constexpr RefusalText kRefusalTexts[] = {
    {Refusal::kNeedsToken, "needs a token", "refused: no token given"},
    {Refusal::kWrongToken, "refused the token", "refused: wrong token"},
    {Refusal::kVersion, "speaks another version of the protocol", "refused: another protocol version"},
    {Refusal::kHandshakeTimeout, "closed the connection: no hello in time", "refused: no hello in time"},
    {Refusal::kMonitorCannotLock, "refused the lock to a monitor token", "refused the lock: a monitor token"},
    {Refusal::kOutOfOrder, "refused a hello out of order", "refused: a hello out of order"},
};
// Returned for any reason without an entry in the table, kNone included.
constexpr RefusalText kUnknownRefusal{Refusal::kNone, "refused the connection", "refused the connection"};

const RefusalText& TextOf(Refusal reason)
{
    for (const RefusalText& text : kRefusalTexts) {
        if (text.reason == reason) {
            return text;
        }
    }
    return kUnknownRefusal;
}

} // namespace

Bytes ControlFrame::Encode() const { return Joined(Bytes{static_cast<unsigned char>(type)}, body); }

Bytes ControlFrame::ToWire() const
{
    const Bytes payload = Encode();
    // A refusal's payload is the type byte 05 and the reason byte, so its word is 0x80000002 and
    // the wire holds 80 00 00 02 05, then the reason.
    return EncodeFrame(kControlFrameBit | static_cast<std::uint32_t>(payload.size()), payload);
}

bool ControlFrame::Decode(const Bytes& payload, ControlFrame* frame)
{
    // Type byte 0 and anything above kUnlock (0x08) are unknown.
    if (payload.empty() || payload[0] == 0 || payload[0] > static_cast<unsigned char>(kLastType)) {
        return false;
    }
    frame->type = static_cast<ControlType>(payload[0]);
    frame->body.assign(payload.begin() + 1, payload.end());
    return true;
}

ControlFrame HelloFrame(const Bytes& clientNonce)
{
    return ControlFrame{ControlType::kHello, Joined(Bytes{kProtocolVersion}, clientNonce)};
}

ControlFrame ChallengeFrame(const Bytes& serverNonce)
{
    return ControlFrame{ControlType::kChallenge, Joined(Bytes{kProtocolVersion}, serverNonce)};
}

ControlFrame ProofFrame(const Bytes& proof) { return ControlFrame{ControlType::kProof, proof}; }

ControlFrame WelcomeFrame(TarnLink::Net::Role role)
{
    return ControlFrame{ControlType::kWelcome, {kProtocolVersion, static_cast<unsigned char>(role)}};
}

ControlFrame RefusedFrame(Refusal reason)
{
    return ControlFrame{ControlType::kRefused, {static_cast<unsigned char>(reason)}};
}

ControlFrame BareFrame(ControlType type) { return ControlFrame{type, {}}; }

Bytes HelloProof(const std::string& secret, const Bytes& serverNonce, const Bytes& clientNonce)
{
    // sizeof minus one leaves out the terminating NUL, so only the label's text is hashed.
    const Bytes label(kProofLabel, kProofLabel + sizeof(kProofLabel) - 1);
    // Label, server nonce, client nonce, in that order; client and server must join them the same
    // way for the proofs to match.
    return HmacSha256(Bytes(secret.begin(), secret.end()), Joined(Joined(label, serverNonce), clientNonce));
}

std::string DescribeRefusal(Refusal reason) { return TextOf(reason).forClient; }

std::string DescribeRefusalForLog(Refusal reason) { return TextOf(reason).forLog; }

} // namespace TarnLinkNet
