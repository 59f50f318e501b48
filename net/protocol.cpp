#include "protocol.h"

#include "crypto.h"

namespace TarnLinkNet {
namespace {

constexpr char kProofLabel[] = "tarnlink hello 1";
constexpr ControlType kLastType = ControlType::kUnlock;

constexpr char kRefusedNeedsToken[] = "needs a token";
constexpr char kRefusedWrongToken[] = "refused the token";
constexpr char kRefusedVersion[] = "speaks another version of the protocol";
constexpr char kRefusedTimeout[] = "closed the connection: no hello in time";
constexpr char kRefusedMonitorLock[] = "refused the lock to a monitor token";
constexpr char kRefusedOutOfOrder[] = "refused a hello out of order";
constexpr char kRefusedUnknown[] = "refused the connection";

constexpr char kLogNeedsToken[] = "refused: no token given";
constexpr char kLogWrongToken[] = "refused: wrong token";
constexpr char kLogVersion[] = "refused: another protocol version";
constexpr char kLogTimeout[] = "refused: no hello in time";
constexpr char kLogMonitorLock[] = "refused the lock: a monitor token";
constexpr char kLogOutOfOrder[] = "refused: a hello out of order";

} // namespace

Bytes ControlFrame::Encode() const
{
    Bytes payload;
    payload.reserve(1 + body.size());
    payload.push_back(static_cast<unsigned char>(type));
    payload.insert(payload.end(), body.begin(), body.end());
    return payload;
}

Bytes ControlFrame::ToWire() const
{
    const Bytes payload = Encode();
    return EncodeFrame(kControlFrameBit | static_cast<std::uint32_t>(payload.size()), payload);
}

bool ControlFrame::Decode(const Bytes& payload, ControlFrame* frame)
{
    if (payload.empty() || payload[0] == 0 || payload[0] > static_cast<unsigned char>(kLastType)) {
        return false;
    }
    frame->type = static_cast<ControlType>(payload[0]);
    frame->body.assign(payload.begin() + 1, payload.end());
    return true;
}

ControlFrame HelloFrame(const Bytes& clientNonce)
{
    ControlFrame frame{ControlType::kHello, {kProtocolVersion}};
    frame.body.insert(frame.body.end(), clientNonce.begin(), clientNonce.end());
    return frame;
}

ControlFrame ChallengeFrame(const Bytes& serverNonce)
{
    ControlFrame frame{ControlType::kChallenge, {kProtocolVersion}};
    frame.body.insert(frame.body.end(), serverNonce.begin(), serverNonce.end());
    return frame;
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
    Bytes message(kProofLabel, kProofLabel + sizeof(kProofLabel) - 1);
    message.insert(message.end(), serverNonce.begin(), serverNonce.end());
    message.insert(message.end(), clientNonce.begin(), clientNonce.end());
    return HmacSha256(Bytes(secret.begin(), secret.end()), message);
}

std::string DescribeRefusal(Refusal reason)
{
    switch (reason) {
    case Refusal::kNeedsToken:
        return kRefusedNeedsToken;
    case Refusal::kWrongToken:
        return kRefusedWrongToken;
    case Refusal::kVersion:
        return kRefusedVersion;
    case Refusal::kHandshakeTimeout:
        return kRefusedTimeout;
    case Refusal::kMonitorCannotLock:
        return kRefusedMonitorLock;
    case Refusal::kOutOfOrder:
        return kRefusedOutOfOrder;
    case Refusal::kNone:
        break;
    }
    return kRefusedUnknown;
}

std::string DescribeRefusalForLog(Refusal reason)
{
    switch (reason) {
    case Refusal::kNeedsToken:
        return kLogNeedsToken;
    case Refusal::kWrongToken:
        return kLogWrongToken;
    case Refusal::kVersion:
        return kLogVersion;
    case Refusal::kHandshakeTimeout:
        return kLogTimeout;
    case Refusal::kMonitorCannotLock:
        return kLogMonitorLock;
    case Refusal::kOutOfOrder:
        return kLogOutOfOrder;
    case Refusal::kNone:
        break;
    }
    return kRefusedUnknown;
}

} // namespace TarnLinkNet
